// The renderer's bytes replayed into libvterm, an emulator written independently of it: after every frame
// the emulator must show exactly the screen model (glyphs, colours, bold for eight colours, blink, cursor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/cp437.h"
#include "console/pure/renderer.h"
#include "console/pure/screen.h"
#include "tests/console/vterm_terminal.h"

namespace console {
namespace {

using vterm_check::Sequence;
using vterm_check::Sequences;
using vterm_check::Vterm;

// What the Linux VT, xterm and tmux all do the same way, and each output's cursor shapes.
const std::set<std::string> kCommonKinds = {
    "CSI m", "CSI H", "CSI d", "CSI G", "CSI A", "CSI B",   "CSI C",   "CSI D",   "CSI @", "CSI P", "CSI X",
    "CSI K", "CSI L", "CSI M", "CSI J", "CSI r", "CSI ?25h", "CSI ?25l", "CSI ?7l", "ESC 7", "ESC 8", "ESC M",
    "C0 8",  "C0 10", "C0 13"};
const std::set<std::string> kXtermShapes = {"CSI  q"};
const std::set<std::string> kLinuxShapes = {"CSI ?6c", "CSI ?2c"};

std::string FirstForeignKind(const std::string& frame, bool linuxConsole) {
  for (const Sequence& seq : Sequences(frame)) {
    if (kCommonKinds.count(seq.kind) != 0 || (linuxConsole ? kLinuxShapes : kXtermShapes).count(seq.kind) != 0)
      continue;
    return seq.kind;
  }
  return {};
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1b) {
      out += "\\e";
    } else if (b < 0x20) {
      out += "\\x" + std::to_string(b);
    } else {
      out += ch;
    }
  }
  return out;
}

// A renderer and its terminal side by side: every frame is fed to the emulator and checked.
struct Rig {
  explicit Rig(RenderOptions opts = {}, int terminalRows = Screen::kRows, int terminalCols = Screen::kCols)
      : options(opts), term(terminalRows, terminalCols), renderer(opts), rows(terminalRows) {
    renderer.SetTerminalRows(terminalRows);
    renderer.SetTerminalColumns(terminalCols);
  }
  // The frame for `screen`; fails the test when the terminal then shows anything else. The screen's marks
  // are cleared afterwards, as the terminal backend does: the next frame compares only rows written since.
  std::string Show(Screen& screen) {
    std::string frame = renderer.Frame(screen);
    screen.ClearChangedRows();
    EXPECT_EQ(term.FeedWatchingErases(frame, options.backColourErase), "") << Printable(frame);
    const std::string foreign = FirstForeignKind(frame, options.linuxConsole);
    EXPECT_EQ(foreign, "") << Printable(frame);
    const std::string diff = term.Difference(screen, std::min(rows, Screen::kRows), options);
    EXPECT_EQ(diff, "") << "frame: " << Printable(frame);
    return frame;
  }
  RenderOptions options;
  Vterm term;
  Renderer renderer;
  int rows;
};

// A deterministic stream of numbers for varied screens.
struct Lcg {
  uint32_t state;
  int Next(int bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
  }
};

Cell RandomCell(Lcg& rng) {
  const auto ch = static_cast<uint8_t>(rng.Next(256));
  return Cell{ch, static_cast<uint8_t>(rng.Next(256))};
}

constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kStatus = 0x4e;
constexpr uint8_t kPalette[] = {kNormal, 0x07, 0x07, 0x1f, 0x70, 0x0f, 0x8e, 0x87, 0x4e, 0x19, 0xf1};

// A word processor's screen: a status row, a framed window of text rows, a ruler.
Screen FramedScreen(Lcg& rng) {
  Screen s;
  s.Clear(kNormal);
  s.Fill(1, 1, 80, ' ', kStatus);
  s.Write(1, 2, "Col:    1  Line:     1", kStatus);
  s.Fill(3, 1, 1, 0xD6, kNormal);
  s.Fill(3, 2, 78, 0xC4, kNormal);
  s.Fill(3, 80, 1, 0xB7, kNormal);
  for (int r = 4; r <= 22; ++r) {
    s.Fill(r, 1, 1, 0xBA, kNormal);
    s.Fill(r, 80, 1, 0xBA, kNormal);
    const int len = rng.Next(79);
    for (int c = 2; c < 2 + len; ++c)
      s.Fill(r, c, 1, static_cast<uint8_t>(rng.Next(5) == 0 ? ' ' : 'a' + rng.Next(26)), kNormal);
  }
  s.Fill(23, 1, 1, 0xD3, kNormal);
  s.Fill(23, 2, 78, 0xC4, kNormal);
  s.Fill(23, 80, 1, 0xBD, kNormal);
  s.Fill(24, 2, 78, 0xC4, kNormal);
  s.cursorRow = 4;
  s.cursorCol = 2;
  return s;
}

// One random edit of the kinds an editor makes.
void RandomEdit(Screen& s, Lcg& rng) {
  const int row = rng.Next(25) + 1;
  const int col = rng.Next(80) + 1;
  const uint8_t attr = kPalette[rng.Next(static_cast<int>(std::size(kPalette)))];
  auto randomChar = [&rng] { return static_cast<uint8_t>(rng.Next(4) == 0 ? rng.Next(256) : 'a' + rng.Next(26)); };
  switch (rng.Next(10)) {
    case 0: {  // a character typed into a framed row, the rest moving right up to the frame
      const int r = rng.Next(19) + 4;
      const int c = rng.Next(78) + 2;
      for (int k = 79; k > c; --k) s.At(r, k) = s.At(r, k - 1);
      s.At(r, c) = Cell{randomChar(), kNormal};
      s.cursorRow = r, s.cursorCol = std::min(c + 1, 80);
      break;
    }
    case 1: {  // a character deleted from a framed row
      const int r = rng.Next(19) + 4;
      const int c = rng.Next(78) + 2;
      for (int k = c; k < 79; ++k) s.At(r, k) = s.At(r, k + 1);
      s.At(r, 79) = Cell{' ', kNormal};
      s.cursorRow = r, s.cursorCol = c;
      break;
    }
    case 2: {  // characters inserted or deleted across a whole row
      const int n = rng.Next(12) + 1;
      Cell* cells = &s.At(row, 1);
      if (rng.Next(2) == 0) {
        std::copy_backward(cells + col - 1, cells + 80 - std::min(n, 80 - col + 1), cells + 80);
        std::fill(cells + col - 1, cells + std::min(80, col - 1 + n), Cell{randomChar(), attr});
      } else {
        std::copy(cells + std::min(80, col - 1 + n), cells + 80, cells + col - 1);
        std::fill(cells + 80 - std::min(n, 80 - col + 1), cells + 80, Cell{' ', attr});
      }
      break;
    }
    case 3:
    case 4: {  // rows moving up or down inside a region; the rows left are new text or blanks
      const int top = rng.Next(24) + 1;
      const int bottom = top + 1 + rng.Next(25 - top);
      const int n = std::min(rng.Next(3) + 1, bottom - top);
      const bool down = rng.Next(2) == 0;
      const Screen before = s;
      for (int r = down ? top + n : top; r <= (down ? bottom : bottom - n); ++r)
        for (int c = 1; c <= 80; ++c) s.At(r, c) = before.At(down ? r - n : r + n, c);
      const int fresh = down ? top : bottom - n + 1;
      const uint8_t fill = rng.Next(3) == 0 ? attr : kNormal;
      for (int r = fresh; r < fresh + n; ++r) {
        s.Fill(r, 1, 80, ' ', fill);
        if (rng.Next(2) == 0) {
          s.Fill(r, 1, 1, 0xBA, kNormal);
          s.Fill(r, 80, 1, 0xBA, kNormal);
          for (int c = 2, len = rng.Next(78); c < 2 + len; ++c) s.At(r, c).ch = randomChar();
        }
      }
      break;
    }
    case 5: {  // text written
      const int len = rng.Next(20) + 1;
      for (int k = 0; k < len; ++k) s.Fill(row, col + k, 1, randomChar(), attr);
      break;
    }
    case 6: {  // blanks written, in colours that may blink
      s.Fill(row, col, rng.Next(81), ' ', attr);
      break;
    }
    case 7: {  // a run changes colour only
      const int len = rng.Next(30) + 1;
      for (int k = col; k < col + len && k <= 80; ++k) s.At(row, k).attr = attr;
      break;
    }
    case 8: {  // the status numbers
      const std::string number = std::to_string(rng.Next(100000));
      s.Write(1, 18, std::string(6 - number.size(), ' ') + number, kStatus);
      break;
    }
    case 9: {  // seldom: the whole screen
      if (rng.Next(20) == 0) s.Clear(attr);
      if (rng.Next(40) == 0)
        for (int r = 1; r <= Screen::kRows; ++r)
          for (int c = 1; c <= Screen::kCols; ++c) s.At(r, c) = RandomCell(rng);
      break;
    }
  }
  if (rng.Next(4) == 0) s.cursorRow = rng.Next(25) + 1, s.cursorCol = rng.Next(80) + 1;
  if (rng.Next(15) == 0) s.cursorVisible = !s.cursorVisible;
  if (rng.Next(20) == 0)
    s.cursorShape = s.cursorShape == CursorShape::Block ? CursorShape::Underline : CursorShape::Block;
}

TEST(Renderer, LongRandomEditingKeepsTheTerminalShowingTheModel) {
  struct Case {
    const char* what;
    RenderOptions options;
    int terminalRows;
    int terminalCols;
    int frames;
  };
  const Case cases[] = {
      {"xterm-256color", {false, false}, 25, 80, 2500},
      {"TERM=linux", {true, true}, 25, 80, 2500},
      {"xterm-256color, 24 rows", {false, false}, 24, 80, 600},
      {"TERM=linux, 24 rows", {true, true}, 24, 80, 600},
      {"xterm-256color, 30 rows", {false, false}, 30, 80, 600},
      {"TERM=screen: no back-colour erase", {false, false, false}, 25, 80, 2500},
      {"TERM=screen, 24 rows", {false, false, false}, 24, 80, 600},
      {"xterm-256color, 132 x 43", {false, false}, 43, 132, 1500},
      {"TERM=screen, 100 x 24", {false, false, false}, 24, 100, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lcg rng{static_cast<uint32_t>(c.terminalRows * 7 + c.options.eightColours + c.terminalCols)};
    Screen screen = FramedScreen(rng);
    Rig rig(c.options, c.terminalRows, c.terminalCols);
    rig.Show(screen);
    for (int frame = 1; frame <= c.frames && !testing::Test::HasFailure(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const int edits = rng.Next(4);
      for (int e = 0; e < edits; ++e) RandomEdit(screen, rng);
      rig.Show(screen);
      if (rng.Next(200) == 0) rig.renderer.Invalidate();
    }
  }
}

// Rows are compared four cells at a time: a change in any one column, or in the first and last of a row, or
// in its colour alone, is found and sent.
TEST(Renderer, AChangeInAnyColumnIsSent) {
  Lcg rng{11};
  Screen screen = FramedScreen(rng);
  Rig rig;
  rig.Show(screen);
  for (int col = 1; col <= Screen::kCols; ++col) {
    SCOPED_TRACE("column " + std::to_string(col));
    const Cell was = screen.At(9, col);
    screen.At(9, col) = Cell{static_cast<uint8_t>(was.ch == 'x' ? 'y' : 'x'), was.attr};
    EXPECT_NE(rig.Show(screen), "");
    screen.At(9, col).attr = static_cast<uint8_t>(was.attr ^ 0x10);
    EXPECT_NE(rig.Show(screen), "");
    screen.At(9, col) = was;
    EXPECT_NE(rig.Show(screen), "");
  }
  screen.At(14, 1).ch = '<';
  screen.At(14, Screen::kCols).ch = '>';
  EXPECT_NE(rig.Show(screen), "");
}

TEST(Renderer, FirstFramePaintsEverythingAndInvalidateRepaints) {
  for (bool eight : {false, true}) {
    SCOPED_TRACE(eight ? "eight colours" : "sixteen colours");
    Lcg rng{42};
    Screen screen;
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) screen.At(r, c) = RandomCell(rng);
    screen.cursorRow = 7, screen.cursorCol = 33;
    Rig rig(RenderOptions{eight, eight});
    EXPECT_EQ(rig.Show(screen).substr(0, 4), "\x1b[0m");

    // After Invalidate everything is painted again, whatever the terminal showed meanwhile.
    rig.term.Feed("\x1b[44;93mxyz\x1b[?25l\x1b[4 q\x1b[5;5r");
    rig.renderer.Invalidate();
    rig.Show(screen);
    EXPECT_EQ(rig.renderer.Frame(screen), "");
  }
}

// Only the rows the screen marked since the last frame are compared; a repaint paints every row whatever the
// marks say.
TEST(Renderer, ComparesOnlyTheRowsWrittenSinceTheLastFrame) {
  Lcg rng{7};
  Screen screen = FramedScreen(rng);
  Rig rig;
  rig.Show(screen);
  struct Case {
    const char* what;
    void (*change)(Screen&);
    uint32_t compared;
    bool sends;
  };
  const Case cases[] = {
      {"nothing written", [](Screen&) {}, 0, false},
      {"a character typed", [](Screen& s) { s.Write(10, 5, "x", kNormal); }, Screen::RowBit(10), true},
      {"the status and a text row",
       [](Screen& s) {
         s.Write(1, 18, "    42", kStatus);
         s.Fill(12, 2, 3, 'q', kNormal);
       },
       Screen::RowBit(1) | Screen::RowBit(12), true},
      {"a write of what is there", [](Screen& s) { s.Fill(3, 1, 1, 0xD6, kNormal); }, 0, false},
      {"a cell reached for writing but left as it was", [](Screen& s) { s.At(7, 3) = Cell(s.At(7, 3)); },
       Screen::RowBit(7), false},
      {"the cursor moved", [](Screen& s) { s.cursorRow = 20; }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(screen);
    const std::string frame = rig.Show(screen);
    EXPECT_EQ(rig.renderer.ComparedRows(), c.compared);
    EXPECT_EQ(!frame.empty(), c.sends) << Printable(frame);
  }
  // After Invalidate every row is painted, also those the screen did not mark (the vterm check would fail).
  rig.term.Feed("\x1b[2J");
  rig.renderer.Invalidate();
  screen.Write(5, 5, "new", kNormal);
  rig.Show(screen);
}

TEST(Renderer, CursorChangesSendTheShortestMotion) {
  Screen screen;
  screen.Write(1, 1, "Hello", 0x1f);
  screen.cursorRow = 5, screen.cursorCol = 10;
  Rig rig;
  rig.Show(screen);
  EXPECT_EQ(rig.renderer.Frame(screen), "");

  struct Case {
    const char* what;
    void (*change)(Screen&);
    std::string expected;
  };
  const Case cases[] = {
      {"right one", [](Screen& s) { s.cursorCol = 11; }, "\x1b[C"},
      {"right many", [](Screen& s) { s.cursorCol = 31; }, "\x1b[20C"},
      {"left one", [](Screen& s) { s.cursorCol = 30; }, "\b"},
      {"first column", [](Screen& s) { s.cursorCol = 1; }, "\r"},
      {"down one", [](Screen& s) { s.cursorRow = 6; }, "\n"},
      {"up one", [](Screen& s) { s.cursorRow = 5; }, "\x1b[A"},
      {"far down, same column", [](Screen& s) { s.cursorRow = 20; }, "\x1b[20H"},
      {"next line start", [](Screen& s) { s.cursorRow = 21, s.cursorCol = 9; }, "\n\x1b[8C"},
      {"elsewhere", [](Screen& s) { s.cursorRow = 3, s.cursorCol = 70; }, "\x1b[3;70H"},
      {"hide", [](Screen& s) { s.cursorVisible = false; }, "\x1b[?25l"},
      {"move while hidden", [](Screen& s) { s.cursorRow = 9; }, ""},
      {"show", [](Screen& s) { s.cursorVisible = true; }, "\x1b[6B\x1b[?25h"},
      {"underline", [](Screen& s) { s.cursorShape = CursorShape::Underline; }, "\x1b[4 q"},
      {"block", [](Screen& s) { s.cursorShape = CursorShape::Block; }, "\x1b[2 q"},
      {"home", [](Screen& s) { s.cursorRow = 1, s.cursorCol = 1; }, "\x1b[H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(screen);
    EXPECT_EQ(Printable(rig.Show(screen)), Printable(c.expected));
    EXPECT_EQ(rig.renderer.Frame(screen), "");
  }
}

TEST(Renderer, LinuxConsoleCursorShapes) {
  Screen screen;
  Renderer renderer(RenderOptions{true, true});
  std::string first = renderer.Frame(screen);
  EXPECT_NE(first.find("\x1b[?6c"), std::string::npos);
  EXPECT_EQ(first.find(" q"), std::string::npos);
  screen.cursorShape = CursorShape::Underline;
  EXPECT_EQ(renderer.Frame(screen), "\x1b[?2c");
}

// The editing operations a terminal has stand in for rewriting what only moved; each frame stays exact. On
// a terminal without back-colour erase (GNU screen, tmux) they move with the default pen and the blanks
// they leave are written, and nothing is erased; on one wider than the model nothing is inserted, and what
// blanks up to the terminal's right edge does so in the default pen as well.
TEST(Renderer, MovedTextUsesTheTerminalsEditingOperations) {
  struct Expect {
    std::string_view mustContain;
    size_t atMost;
  };
  struct Case {
    const char* what;
    void (*edit)(Screen&);
    std::string_view mustContain;
    size_t atMost;
    Expect noBce;
    Expect wide;
  };
  const Case cases[] = {
      {"a character typed at the start of a framed row", [](Screen& s) {
         for (int c = 79; c > 2; --c) s.At(10, c) = s.At(10, c - 1);
         s.At(10, 2).ch = 'Q';
         s.cursorCol = 3;
       }, "\x1b[@", 16, {"\x1b[m\x1b[@", 28}, {"", 60}},
      {"a character deleted at the start of a framed row", [](Screen& s) {
         for (int c = 2; c < 79; ++c) s.At(10, c) = s.At(10, c + 1);
         s.At(10, 79).ch = ' ';
       }, "\x1b[P", 16, {"\x1b[m\x1b[P", 32}, {"\x1b[m\x1b[P", 32}},
      {"Enter: the rows below the cursor row move down", [](Screen& s) {
         for (int r = 22; r > 11; --r)
           for (int c = 1; c <= 80; ++c) s.At(r, c) = s.At(r - 1, c);
         s.Fill(11, 2, 78, ' ', kNormal);
         s.Write(11, 2, "tail", kNormal);
         s.cursorRow = 11;
       }, "\x1b[11;22r", 44, {"\x1b[m\x1b[11;22r", 130}, {"\x1b[m\x1b[11;22r", 130}},
      {"a joined line: the rows below move up", [](Screen& s) {
         for (int r = 11; r < 22; ++r)
           for (int c = 1; c <= 80; ++c) s.At(r, c) = s.At(r + 1, c);
         s.Fill(22, 2, 78, ' ', kNormal);
       }, "\x1b[11;22r", 44, {"\x1b[m\x1b[11;22r", 130}, {"\x1b[m\x1b[11;22r", 130}},
      {"the window scrolls by a row", [](Screen& s) {
         for (int r = 4; r < 22; ++r)
           for (int c = 1; c <= 80; ++c) s.At(r, c) = s.At(r + 1, c);
         s.Fill(22, 2, 78, ' ', kNormal);
         s.Write(22, 2, "new", kNormal);
       }, "\x1b[4;22r", 44, {"\x1b[m\x1b[4;22r", 130}, {"\x1b[m\x1b[4;22r", 130}},
      {"a blank tail", [](Screen& s) { s.Fill(24, 20, 61, ' ', kNormal); }, "\x1b[K", 16, {"", 72},
       {"\x1b[61X", 17}},
      {"a blank run", [](Screen& s) { s.Fill(24, 20, 30, ' ', kNormal); }, "\x1b[30X", 17, {"", 42},
       {"\x1b[30X", 17}},
  };
  struct Terminal {
    const char* what;
    RenderOptions options;
    int cols;
  };
  const Terminal terminals[] = {{"xterm", {}, 80}, {"no back-colour erase", {false, false, false}, 80},
                                {"xterm, 132 columns", {}, 132}};
  for (const Terminal& t : terminals) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.what) + ": " + c.what);
      Lcg rng{5};
      Screen screen = FramedScreen(rng);
      for (int r = 4; r <= 22; ++r)
        screen.Write(r, 2, "row " + std::to_string(r) + " of some ordinary text in it", kNormal);
      screen.cursorRow = 10, screen.cursorCol = 2;
      Rig rig(t.options, Screen::kRows, t.cols);
      rig.Show(screen);
      c.edit(screen);
      const std::string frame = rig.Show(screen);
      const Expect want = t.cols > Screen::kCols          ? c.wide
                          : t.options.backColourErase ? Expect{c.mustContain, c.atMost}
                                                      : c.noBce;
      EXPECT_NE(frame.find(want.mustContain), std::string::npos) << Printable(frame);
      EXPECT_LE(frame.size(), want.atMost) << Printable(frame);
      if (!t.options.backColourErase) {
        EXPECT_EQ(frame.find("\x1b[K"), std::string::npos) << Printable(frame);
        EXPECT_EQ(frame.find('X'), std::string::npos) << Printable(frame);
      }
      if (t.cols > Screen::kCols) {
        EXPECT_EQ(frame.find("\x1b[K"), std::string::npos) << Printable(frame);
        EXPECT_EQ(frame.find('@'), std::string::npos) << Printable(frame);
      }
    }
  }
}

// Blanks with blink are never erased (terminals differ in whether erased cells blink), and the pen that
// erases has the blanks' colours.
TEST(Renderer, BlinkingBlanksAreWrittenNotErased) {
  for (bool eight : {false, true}) {
    Screen screen;
    screen.Clear(0x1f);
    Rig rig(RenderOptions{eight, eight});
    rig.Show(screen);
    screen.Fill(5, 10, 71, ' ', 0x9f);
    const std::string frame = rig.Show(screen);
    EXPECT_EQ(frame.find("\x1b[K"), std::string::npos) << Printable(frame);
    EXPECT_EQ(frame.find('X'), std::string::npos) << Printable(frame);
    screen.Fill(5, 10, 71, ' ', 0x2f);
    EXPECT_NE(rig.Show(screen).find("\x1b[K"), std::string::npos);
  }
}

// A typed key changes the cursor row and the status row: the cursor is saved where it ends, with the pen
// of the text, while the status is written.
TEST(Renderer, TheStatusIsWrittenBetweenSaveAndRestore) {
  Lcg rng{9};
  Screen screen = FramedScreen(rng);
  screen.Write(10, 2, "some words", kNormal);
  screen.cursorRow = 10, screen.cursorCol = 12;
  Rig rig;
  rig.Show(screen);
  screen.Write(10, 12, "x", kNormal);
  screen.cursorCol = 13;
  screen.Write(1, 9, "2", kStatus);
  const std::string frame = rig.Show(screen);
  EXPECT_EQ(Printable(frame), Printable("x\x1b" "7\x1b[1;9H\x1b[93;41m2\x1b" "8"));
}

TEST(Renderer, ColoursAndMinimalSgrChanges) {
  struct Case {
    uint8_t from, to;
    bool eight;
    std::string sgr;  // what turns a screen of `from` into one cell of `to`
  };
  const Case cases[] = {
      {0x07, 0x0f, false, "\x1b[97m"},
      {0x07, 0x01, false, "\x1b[34m"},  // PC blue is ANSI 4
      {0x07, 0x04, false, "\x1b[31m"},  // PC red is ANSI 1
      {0x07, 0x06, false, "\x1b[33m"},  // brown
      {0x07, 0x03, false, "\x1b[36m"},  // cyan
      {0x07, 0x1f, false, "\x1b[97;44m"},
      {0x07, 0x70, false, "\x1b[30;47m"},
      {0x07, 0x4e, false, "\x1b[93;41m"},
      {0x07, 0x8e, false, "\x1b[5;93m"},
      {0x07, 0x87, false, "\x1b[5m"},
      {0x8e, 0x0e, false, "\x1b[25m"},
      {0x07, 0x0f, true, "\x1b[1m"},
      {0x07, 0x1e, true, "\x1b[1;33;44m"},
      {0x07, 0x09, true, "\x1b[1;34m"},
      {0x8f, 0x07, true, "\x1b[22;25m"},
      {0x8f, 0x10, true, "\x1b[0;30;44m"},  // from the defaults: shorter than 22;25;30;44
      {0x0f, 0x08, true, "\x1b[30m"},
      {0x1f, 0x1f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to) + (c.eight ? " eight" : ""));
    Screen screen;
    screen.Clear(c.from);
    Rig rig(RenderOptions{c.eight, false});
    rig.Show(screen);
    screen.At(3, 3) = Cell{'x', c.to};
    const std::string frame = rig.Show(screen);
    std::string sgr;
    for (size_t pos = 0; (pos = frame.find("\x1b[", pos)) != std::string::npos; ++pos) {
      const size_t end = frame.find_first_not_of("0123456789;", pos + 2);
      if (end != std::string::npos && frame[end] == 'm') sgr += frame.substr(pos, end + 1 - pos);
    }
    EXPECT_EQ(Printable(sgr), Printable(c.sgr));
  }
}

TEST(Renderer, Cp437Glyphs) {
  struct Case {
    uint8_t ch;
    std::string utf8;
  };
  const Case cases[] = {
      {0x0E, "\xE2\x99\xAB"},  // ♫
      {0xC9, "\xE2\x95\x94"},  // ╔
      {0x00, " "},
      {0x14, "\xC2\xB6"},      // ¶
      {0x7F, "\xE2\x8C\x82"},  // ⌂
      {0xDB, "\xE2\x96\x88"},  // █
      {0x1B, "\xE2\x86\x90"},  // ←, not an escape
      {'A', "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.ch));
    Screen screen;
    screen.Clear(0x07);
    screen.At(1, 1) = Cell{'.', 0x07};
    Rig rig;
    rig.Show(screen);
    screen.At(3, 5).ch = c.ch;
    EXPECT_EQ(Printable(rig.Show(screen)), Printable("\x1b[3;5H" + c.utf8 + "\x1b[H"));
  }
}

TEST(Renderer, RowTwentyFiveOnlyOnTallTerminals) {
  Screen screen;
  screen.Write(24, 1, "last row", 0x70);
  screen.Write(25, 1, "hidden", 0x70);
  Rig rig(RenderOptions{}, 24);
  rig.Show(screen);

  screen.Write(25, 1, "changed", 0x1f);
  EXPECT_EQ(rig.renderer.Frame(screen), "");
  screen.cursorRow = 25;
  EXPECT_EQ(rig.renderer.Frame(screen), "\x1b[?25l");

  // The terminal grows: a full repaint that includes row 25.
  Rig tall(RenderOptions{}, 30);
  tall.renderer = rig.renderer;
  tall.renderer.SetTerminalRows(30);
  const std::string frame = tall.Show(screen);
  EXPECT_NE(frame.find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace console
