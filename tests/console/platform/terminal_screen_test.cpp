// The terminal backend's screen as a terminal shows it: a child process draws on a new pseudo-terminal of a
// given size and type, and everything it writes is replayed into libvterm. Covers what the terminal type
// tells (back-colour erase from terminfo), terminals larger than the model, and the notice of a terminal
// that is too small, with the keys typed meanwhile.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/clock.h"
#include "console/platform/environment.h"
#include "console/platform/terminal.h"
#include "console/platform/terminfo.h"
#include "console/pure/failure.h"
#include "console/pure/keys.h"
#include "tests/console/vterm_terminal.h"

namespace console {
namespace {

using vterm_check::Vterm;

// The screen the child shows: coloured blanks everywhere (the status line's gap, empty window rows, the
// inside of a box), as the word processor's screen has them. `step` changes the status numbers.
Screen Drawing(int step) {
  Screen s;
  s.Clear(0x1f);
  s.Fill(1, 1, 80, ' ', 0x30);
  s.Write(1, 2, "[ESC] for Menu", 0x30);
  s.Write(1, 45, "Col:   " + std::to_string(step + 1) + "  Line:     1", 0x30);
  s.Fill(3, 1, 80, 0xCD, 0x1f);
  for (int r = 6; r <= 12; ++r) s.Fill(r, 20, 24, ' ', 0x70);
  s.Write(7, 22, "Nlq", 0x70);
  s.Write(24, 6, "ruler", 0x1e);
  s.cursorRow = 4;
  s.cursorCol = 2 + step;
  return s;
}

// In the child: draws Drawing(0) and a new step for every key until 'q'. The exit status is the number of
// other keys than Space it was given, so that keys that should have been dropped show.
int DrawingChild(const std::string& term) {
  try {
    auto con = TerminalConsole::Open(Environment::Fixed({{"TERM", term}}));
    con->screen() = Drawing(0);
    int step = 0;
    int others = 0;
    for (;;) {
      const Key key = con->ReadKey();
      if (key == Char('q')) return others;
      if (key != Char(' ')) ++others;
      con->screen() = Drawing(++step);
    }
  } catch (const std::exception&) {
    return 100;
  }
}

// The parent's side of a child on a pseudo-terminal: what it writes goes into a libvterm of the same size.
class PtyTerminal {
 public:
  PtyTerminal(int rows, int cols, bool backColourErase, const std::function<int()>& child)
      : vt_(rows, cols), bce_(backColourErase) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) _exit(child());
  }
  ~PtyTerminal() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads what the child writes until `done` holds (or 5 s pass); false on a timeout.
  bool PumpUntil(const std::function<bool()>& done) {
    const int64_t start = NowMs();
    while (!done()) {
      if (NowMs() - start > 5000) return false;
      struct pollfd p {master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return done();  // EIO: the child and its terminal are gone
      }
      output_.append(buf, static_cast<size_t>(n));
      pending_.append(buf, static_cast<size_t>(n));
      FeedWhole();
    }
    return true;
  }

  void Type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }

  // The terminal window changes size: the emulator first, then the child is told (SIGWINCH).
  void Resize(int rows, int cols) {
    vt_.Resize(rows, cols);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  int Wait() {
    PumpUntil([] { return false; });
    waitpid(pid_, &status_, 0);
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 1000 + status_;
  }

  const Vterm& vt() const { return vt_; }
  const std::string& output() const { return output_; }
  const std::string& fault() const { return fault_; }

 private:
  // Feeds the emulator up to the last whole control sequence, so that the watch sees each one whole.
  void FeedWhole() {
    size_t cut = pending_.size();
    const size_t esc = pending_.rfind('\x1b');
    if (esc != std::string::npos) {
      size_t end = esc + 1;
      if (end < pending_.size() && pending_[end] == '[') {
        ++end;
        while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7e)) ++end;
      }
      if (end >= pending_.size()) cut = esc;
    }
    const std::string fault = vt_.FeedWatchingErases(std::string_view(pending_).substr(0, cut), bce_);
    if (fault_.empty()) fault_ = fault;
    pending_.erase(0, cut);
  }

  Vterm vt_;
  bool bce_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  std::string pending_;
  std::string fault_;
};

// All cells of the emulator, for comparing two terminals.
std::vector<Vterm::Shown> AllCells(const Vterm& vt) {
  std::vector<Vterm::Shown> cells;
  for (int r = 1; r <= vt.Rows(); ++r)
    for (int c = 1; c <= vt.Cols(); ++c) cells.push_back(vt.CellAt(r, c));
  return cells;
}

TEST(Terminfo, BackColourEraseOfCommonTerminalTypes) {
  const struct {
    const char* term;
    bool bce;
  } kCases[] = {
      {"xterm-256color", true}, {"linux", true},          {"screen", false}, {"screen-256color", false},
      {"tmux-256color", false}, {"no-such-terminal", false}, {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(TerminalHasBackColourErase(c.term), c.bce) << "TERM=" << c.term;
}

TEST(SmallTerminalNotice, SaysBothSizesWholeIn60ColumnsAndWrapsBelowThat) {
  EXPECT_EQ(SmallTerminalNotice(60, 20), "Terminal too small: 60 x 20; needs 80 x 24.");
  EXPECT_EQ(SmallTerminalNotice(79, 24), "Terminal too small: 79 x 24; needs 80 x 24.");
  EXPECT_EQ(SmallTerminalNotice(30, 10), "Terminal too small: 30 x 10;\r\nneeds 80 x 24.");
  // Too few rows for three lines: the sizes before the heading.
  EXPECT_EQ(SmallTerminalNotice(15, 2), "15 x 2;\r\nneeds 80 x 24.");
  EXPECT_EQ(SmallTerminalNotice(10, 1), "10 x 1;");
}

// The child draws on each terminal type, at each size; the emulator must show exactly the model, and
// nothing right of column 80 or below row 25; a terminal without back-colour erase must never be asked to
// blank a cell in a coloured pen. A terminal that grows from too small shows what a fresh start at that size
// shows, and the keys typed while it was too small are dropped with the bell.
TEST(TerminalScreen, EveryTerminalTypeAndSizeShowsTheModelAndNothingElse) {
  const struct {
    const char* what;
    const char* term;
    int rows, cols;
    int grownRows, grownCols;  // 0: no resize
  } kCases[] = {
      {"xterm-256color 80 x 25", "xterm-256color", 25, 80, 0, 0},
      {"screen 80 x 24", "screen", 24, 80, 0, 0},
      {"xterm-256color 132 x 43", "xterm-256color", 43, 132, 0, 0},
      {"screen 132 x 43", "screen", 43, 132, 0, 0},
      {"xterm-256color grown from 60 x 20 to 132 x 43", "xterm-256color", 20, 60, 43, 132},
      {"screen grown from 60 x 20 to 132 x 43", "screen", 20, 60, 43, 132},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const bool bce = TerminalHasBackColourErase(c.term);
    const std::string term = c.term;
    auto shows = [](const PtyTerminal& t, int step) {
      const int modelRows = std::min(t.vt().Rows(), Screen::kRows);
      return [&t, step, modelRows] { return t.vt().Difference(Drawing(step), modelRows, RenderOptions{}).empty(); };
    };
    PtyTerminal t(c.rows, c.cols, bce, [&term] { return DrawingChild(term); });
    if (c.grownRows != 0) {
      const std::string notice = SmallTerminalNotice(c.cols, c.rows);
      ASSERT_TRUE(t.PumpUntil([&] { return t.output().find(notice) != std::string::npos; })) << "no notice";
      EXPECT_NE(t.vt().RowText(1).find(notice), std::string::npos) << t.vt().RowText(1);
      t.Type("xyz");
      ASSERT_TRUE(t.PumpUntil([&] { return t.output().find('\a') != std::string::npos; })) << "no bell";
      t.Resize(c.grownRows, c.grownCols);
    }
    const bool first = t.PumpUntil(shows(t, 0));
    EXPECT_TRUE(first) << t.vt().Difference(Drawing(0), std::min(t.vt().Rows(), Screen::kRows), RenderOptions{});
    t.Type(" ");
    const bool second = t.PumpUntil(shows(t, 1));
    EXPECT_TRUE(second) << t.vt().Difference(Drawing(1), std::min(t.vt().Rows(), Screen::kRows), RenderOptions{});
    EXPECT_EQ(t.fault(), "");
    const std::vector<Vterm::Shown> cells = AllCells(t.vt());
    t.Type("q");
    EXPECT_EQ(t.Wait(), 0) << "keys typed while the notice showed reached the program";

    if (c.grownRows != 0) {
      // A fresh start at the grown size, after the same key.
      PtyTerminal fresh(c.grownRows, c.grownCols, bce, [&term] { return DrawingChild(term); });
      ASSERT_TRUE(fresh.PumpUntil(shows(fresh, 0)));
      fresh.Type(" ");
      ASSERT_TRUE(fresh.PumpUntil(shows(fresh, 1)));
      const std::vector<Vterm::Shown> freshCells = AllCells(fresh.vt());
      int differ = 0;
      for (size_t i = 0; i < cells.size() && i < freshCells.size(); ++i) differ += !(cells[i] == freshCells[i]);
      EXPECT_EQ(differ, 0) << "cells that differ from a fresh start";
      fresh.Type("q");
      EXPECT_EQ(fresh.Wait(), 0);
    }
  }
}

TEST(ToneBytes, TheLinuxConsolePlaysEachToneAtItsPitchElsewhereTheBell) {
  EXPECT_EQ(ToneBytes(true, 1000, 167), "\x1b[10;1000]\x1b[11;167]\a\x1b[10]\x1b[11]");
  EXPECT_EQ(ToneBytes(true, 2000, 50), "\x1b[10;2000]\x1b[11;50]\a\x1b[10]\x1b[11]");
  EXPECT_EQ(ToneBytes(false, 1000, 167), "\a");
  // 18 Hz and less are not played.
  EXPECT_EQ(ToneBytes(true, 18, 100), "");
  EXPECT_EQ(ToneBytes(false, 0, 100), "");
}

TEST(ShiftFlagsFromVt, ConsoleBitsToPcBits) {
  EXPECT_EQ(ShiftFlagsFromVt(0), 0);
  EXPECT_EQ(ShiftFlagsFromVt(1), shift::kLeftShift);
  EXPECT_EQ(ShiftFlagsFromVt(4), shift::kCtrl);
  EXPECT_EQ(ShiftFlagsFromVt(8), shift::kAlt);
  EXPECT_EQ(ShiftFlagsFromVt(1 | 2 | 4 | 8), shift::kLeftShift | shift::kCtrl | shift::kAlt);  // 2 is AltGr
}

}  // namespace
}  // namespace console
