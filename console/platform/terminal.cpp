#include "console/platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/clock.h"
#include "console/platform/shell.h"
#include "console/platform/signals.h"
#include "console/platform/terminfo.h"
#include "console/platform/write_all.h"
#include "console/pure/failure.h"

namespace console {

namespace {

// What giving the terminal back needs, also from a signal handler or at the exit: plain data, written
// before the handlers are installed.
int g_ttyFd = -1;
int g_ttyFlags = 0;  // the terminal's file status flags as opened (blocking)
struct termios g_savedMode;
struct termios g_rawMode;
volatile sig_atomic_t g_active = 0;  // the terminal is in our modes and must be given back
char g_restore[64];
size_t g_restoreLen = 0;
bool g_atexitInstalled = false;

constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";  // alternate screen, no autowrap, no cursor

// This process group has the terminal (or the terminal cannot tell: then it is tried all the same).
bool HoldsTheTerminal() {
  const pid_t foreground = tcgetpgrp(g_ttyFd);
  return foreground < 0 || foreground == getpgrp();
}

// Gives the terminal back: the restoring bytes within the deadline, then the modes at once (TCSANOW: a drain
// would wait for a terminal that does not read; output is processed as it is written, so nothing queued
// changes with the modes). A job that is not in the foreground leaves the terminal to the one that is.
// Async-signal-safe: fcntl(), write(), poll(), clock_gettime(), tcgetpgrp() and tcsetattr() only.
void RestoreTerminalNow() {
  if (!g_active || g_ttyFd < 0 || !HoldsTheTerminal()) return;
  fcntl(g_ttyFd, F_SETFL, g_ttyFlags | O_NONBLOCK);
  WriteWithin(g_ttyFd, std::string_view(g_restore, g_restoreLen), kRestoreDeadlineMs);
  tcsetattr(g_ttyFd, TCSANOW, &g_savedMode);
  fcntl(g_ttyFd, F_SETFL, g_ttyFlags);
  g_active = 0;
}

void RestoreAtExit() { RestoreTerminalNow(); }

int EscDelayFrom(const Environment& env) {
  auto value = env.Get("ESCDELAY");
  if (!value || value->empty() || value->size() > 6) return 25;
  int ms = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return 25;
    ms = ms * 10 + (c - '0');
  }
  return ms;
}

bool IsShiftableOnVt(uint16_t scanCode) {
  return (scanCode >= scan::kF1 && scanCode <= scan::kF10) || (scanCode >= scan::kHome && scanCode <= scan::kDel) ||
         (scanCode >= scan::kShiftF1 && scanCode <= scan::kShiftF1 + 9) || scanCode == scan::kF11 ||
         scanCode == scan::kF12;
}

}  // namespace

struct TerminalConsole::Impl {
  int fd = -1;
  bool linuxConsole = false;
  DecoderOptions decoderOptions;
  KeyDecoder decoder;
  Renderer renderer;
  std::deque<Key> keys;
  std::vector<Key> decoded;
  Key lastKey;
  int rows = 0;
  int cols = 0;
  bool tooSmall = false;
  bool noticeShown = false;
  bool handlersInstalled = false;
  // Notices taken from the signal pipe and not acted on yet (taken while a write waited).
  SignalNotices pending;

  Impl(int ttyFd, bool linuxVt, DecoderOptions options, RenderOptions render)
      : fd(ttyFd), linuxConsole(linuxVt), decoderOptions(options), decoder(options), renderer(render) {}

  // Writes everything, retrying short writes and interruptions. False when the terminal is gone, and when it
  // would have to wait for the terminal once an ending signal has come: a terminal that stops reading must
  // not keep the program from keeping its document.
  bool Write(std::string_view bytes) {
    return WriteAll(fd, bytes, [this](size_t) { return WaitWritable() ? 0 : ECANCELED; }) == 0;
  }

  // A write found the terminal full, or was woken by a signal. Waits until the terminal takes bytes again, or
  // an ending signal comes; the signal pipe is watched too, so that none is missed.
  bool WaitWritable() {
    for (;;) {
      if (EndSignal() != 0) return false;
      struct pollfd fds[2] = {{fd, POLLOUT, 0}, {SignalPipe(), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (fds[1].revents & POLLIN) TakeSignalNotices(pending);
      if (EndSignal() != 0) return false;
      if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) return true;
    }
  }

  void WriteOrThrow(std::string_view bytes) {
    if (!Write(bytes)) ThrowClosed();
  }

  void EnterRawMode() {
    tcsetattr(fd, TCSANOW, &g_rawMode);
    g_active = 1;
    Write(kEnter);
  }

  // Within the deadline: the program may be on its way out past a terminal that does not read.
  void LeaveRawMode() { RestoreTerminalNow(); }

  // Whether ReadSize makes the next frame a full repaint only when the size changed, or always.
  enum class FullRepaint : uint8_t { OnChange, Always };
  // Re-reads the size; any change (or FullRepaint::Always) makes the next frame a full repaint.
  void ReadSize(FullRepaint fullRepaint) {
    struct winsize ws {};
    int newRows = Screen::kRows;
    int newCols = Screen::kCols;
    // A terminal that reports no size (0 x 0) is taken to be the standard one.
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      newRows = ws.ws_row;
      newCols = ws.ws_col;
    }
    if (fullRepaint == FullRepaint::OnChange && newRows == rows && newCols == cols) return;
    rows = newRows;
    cols = newCols;
    tooSmall = cols < Screen::kCols || rows < Screen::kRows - 1;
    noticeShown = false;
    renderer.SetTerminalRows(rows);
    renderer.SetTerminalColumns(cols);
    renderer.Invalidate();
  }

  void ShowNotice() {
    WriteOrThrow("\x1b[0m\x1b[?25l\x1b[2J\x1b[H" + SmallTerminalNotice(cols, rows));
    noticeShown = true;
  }

  // The marks of the screen are cleared once the renderer has taken it: the next frame compares only the rows
  // written after this one.
  void Show(Screen& screen) {
    if (tooSmall) {
      if (!noticeShown) ShowNotice();
      return;
    }
    const std::string& frame = renderer.Frame(screen);
    screen.ClearChangedRows();
    if (!frame.empty()) WriteOrThrow(frame);
  }

  void ApplyNotices() {
    const bool continued = pending.continued;
    const bool resized = pending.resized;
    pending = SignalNotices{};
    if (continued) {
      // Whoever had the terminal while we were stopped may have changed its modes and contents.
      EnterRawMode();
      ReadSize(FullRepaint::Always);
    } else if (resized) {
      ReadSize(FullRepaint::OnChange);
    }
  }

  void HandleSignalNotices() {
    TakeSignalNotices(pending);
    ApplyNotices();
  }

  // On the Linux VT a modified arrow or function key arrives as the plain one; the shift state tells.
  void TakeDecoded() {
    bool asked = false;
    int shiftState = -1;  // -1: not known (the ioctl failed), the key stays as decoded
    for (Key key : decoded) {
      if (linuxConsole && key.extended && IsShiftableOnVt(key.code)) {
        if (!asked) {
          char arg = 6;  // TIOCLINUX subcode 6: read the shift state
          if (ioctl(fd, TIOCLINUX, &arg) == 0) shiftState = static_cast<unsigned char>(arg);
          asked = true;
        }
        if (shiftState >= 0) key = ApplyConsoleShiftState(key, shiftState);
      }
      keys.push_back(key);
    }
    decoded.clear();
  }

  // The terminal is gone. When a signal (a hang-up) came with it, the program learns of the signal.
  [[noreturn]] static void ThrowClosed() {
    if (const int sig = EndSignal(); sig != 0) throw Terminated(sig);
    throw InputClosed();
  }

  Key ReadKey(Screen& screen) {
    for (;;) {
      // Also when keys are waiting: typed before the signal, they are not to be acted on any more.
      if (const int sig = EndSignal(); sig != 0) throw Terminated(sig);
      // While the notice stands in for the screen, a key would change what nobody sees: it is dropped, and
      // the bell says so (once for what one read brought).
      if (tooSmall && !keys.empty()) {
        keys.clear();
        WriteOrThrow("\a");
      }
      if (!keys.empty()) {
        Key key = keys.front();
        keys.pop_front();
        lastKey = key;
        return key;
      }
      Show(screen);
      if (pending.resized || pending.continued) {  // taken while the frame waited for the terminal
        ApplyNotices();
        continue;
      }
      const int64_t deadline = decoder.Deadline();
      if (deadline < 0) {
        WaitAndRead();
      } else {
        WaitAndReadUntil(deadline);
      }
    }
  }

  // Feeds what one read of the terminal gives to the decoder.
  void ReadBytes() {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      const std::string_view bytes(buf, static_cast<size_t>(n));
      // The time matters only to bytes that may be left half decoded: an ESC, UTF-8, or what is pending.
      // Any other byte is a whole key on its own.
      const bool mayPend = decoder.Deadline() >= 0 ||
                           std::any_of(bytes.begin(), bytes.end(), [](char c) { return c == '\x1b' || (c & 0x80); });
      decoder.Feed(bytes, mayPend ? NowMs() : 0, decoded);
      TakeDecoded();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ThrowClosed();
    } else if (errno == EAGAIN) {
      HandleSignalNotices();  // woken by a signal
    }
  }

  // Nothing half decoded: one blocking read is the whole wait.
  void WaitAndRead() { ReadBytes(); }

  // A key is half decoded: wait for more bytes until `deadline`, then let the decoder decide.
  void WaitAndReadUntil(int64_t deadline) {
    const int timeout = static_cast<int>(std::clamp<int64_t>(deadline - NowMs(), 0, INT_MAX));
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalPipe(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) return;
      ThrowClosed();
    }
    if (fds[1].revents & POLLIN) HandleSignalNotices();
    if (EndSignal() != 0) return;
    if (ready == 0) {
      decoder.Expire(NowMs(), decoded);
      TakeDecoded();
      return;
    }
    if (fds[0].revents & POLLIN) {
      ReadBytes();
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      ThrowClosed();
    }
  }

  void InstallHandlers() {
    InstallSignalHandlers(SignalTerminal{.fd = g_ttyFd, .flags = g_ttyFlags, .giveBack = RestoreTerminalNow});
    handlersInstalled = true;
  }

  void Close() {
    LeaveRawMode();
    if (handlersInstalled) {
      RemoveSignalHandlers();
      handlersInstalled = false;
    }
    g_ttyFd = -1;
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

TerminalConsole::TerminalConsole() = default;

TerminalConsole::~TerminalConsole() {
  if (impl_) impl_->Close();
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(const Environment& env) {
  if (g_ttyFd >= 0) throw std::runtime_error("the terminal is already open");
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("no terminal: /dev/tty: ") + std::strerror(errno));
  struct termios saved {};
  if (tcgetattr(fd, &saved) != 0) {
    const int err = errno;
    close(fd);
    throw std::runtime_error(std::string("no terminal: /dev/tty: ") + std::strerror(err));
  }
  if (const int err = OpenSignalPipe(); err != 0) {
    close(fd);
    throw std::runtime_error(std::string("cannot set up the terminal: ") + std::strerror(err));
  }

  const std::string term = env.GetOr("TERM", "");
  const bool linuxVt = term == "linux";
  DecoderOptions decoderOptions;
  decoderOptions.escDelayMs = EscDelayFrom(env);
  decoderOptions.erase = saved.c_cc[VERASE];
  decoderOptions.linuxConsole = linuxVt;
  RenderOptions renderOptions;
  // Eight colours only: the Linux VT, and terminals whose name says so (xterm-8color, ...). Others that
  // lack the bright colours (vt100, ansi) are rare enough that the 16-colour codes are the better default.
  renderOptions.eightColours = linuxVt || term.find("8color") != std::string::npos;
  renderOptions.linuxConsole = linuxVt;
  renderOptions.backColourErase = TerminalHasBackColourErase(term);

  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  console->impl_ = std::make_unique<Impl>(fd, linuxVt, decoderOptions, renderOptions);
  Impl& impl = *console->impl_;

  g_ttyFd = fd;
  g_ttyFlags = fcntl(fd, F_GETFL) & ~O_NONBLOCK;
  g_savedMode = saved;
  g_rawMode = saved;
  cfmakeraw(&g_rawMode);  // also clears ISIG (Ctrl-C, Ctrl-Z are keys) and IXON (Ctrl-S, Ctrl-Q are keys)
  g_rawMode.c_cc[VMIN] = 1;
  g_rawMode.c_cc[VTIME] = 0;
  // SGR 0, cursor shown in the default shape, autowrap on, back from the alternate screen.
  const std::string restore = std::string("\x1b[0m\x1b[?25h") + (linuxVt ? "\x1b[?0c" : "\x1b[0 q") +
                              "\x1b[?7h\x1b[?1049l";
  std::memcpy(g_restore, restore.data(), restore.size());
  g_restoreLen = restore.size();
  if (!g_atexitInstalled) {
    std::atexit(RestoreAtExit);  // a program that calls exit() still gets its terminal back
    g_atexitInstalled = true;
  }

  impl.InstallHandlers();
  impl.EnterRawMode();
  impl.ReadSize(Impl::FullRepaint::Always);
  return console;
}

Key TerminalConsole::ReadKey() { return impl_->ReadKey(screen()); }

std::string SmallTerminalNotice(int cols, int rows) {
  const std::string parts[] = {"Terminal too small:", std::to_string(cols) + " x " + std::to_string(rows) + ";",
                               "needs " + std::to_string(Screen::kCols) + " x " + std::to_string(Screen::kRows - 1) + "."};
  const auto width = static_cast<size_t>(std::max(cols, 1));
  const auto height = static_cast<size_t>(std::max(rows, 1));
  // The parts from `first` on, as many to a line as fit.
  auto pack = [&](size_t first) {
    std::vector<std::string> lines;
    for (size_t i = first; i < std::size(parts); ++i) {
      if (!lines.empty() && lines.back().size() + 1 + parts[i].size() <= width) {
        lines.back() += " " + parts[i];
      } else {
        lines.push_back(parts[i].substr(0, width));
      }
    }
    return lines;
  };
  // Where the rows are too few, the sizes matter more than the heading.
  std::vector<std::string> lines = pack(0);
  if (lines.size() > height) lines = pack(1);
  if (lines.size() > height) lines.resize(height);
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::string ToneBytes(bool linuxConsole, int hz, int ms) {
  if (hz <= 18) return {};
  if (!linuxConsole) return "\a";
  return "\x1b[10;" + std::to_string(hz) + "]\x1b[11;" + std::to_string(std::max(ms, 0)) + "]\a\x1b[10]\x1b[11]";
}

uint8_t ShiftFlagsFromVt(int vtShiftState) {
  uint8_t flags = 0;
  if (vtShiftState & 1) flags |= shift::kLeftShift;
  if (vtShiftState & 4) flags |= shift::kCtrl;
  if (vtShiftState & 8) flags |= shift::kAlt;
  return flags;
}

// A key typed with Ctrl and let go before it is read still counts as typed with Ctrl.
uint8_t TerminalConsole::ShiftFlags() {
  uint8_t flags = ShiftFlagsOf(impl_->lastKey);
  if (impl_->linuxConsole) {
    char arg = 6;  // TIOCLINUX subcode 6: read the shift state
    if (ioctl(impl_->fd, TIOCLINUX, &arg) == 0) flags |= ShiftFlagsFromVt(static_cast<unsigned char>(arg));
  }
  return flags;
}

void TerminalConsole::Tone(int hz, int ms) {
  const std::string bytes = ToneBytes(impl_->linuxConsole, hz, ms);
  if (bytes.empty() || !impl_->Write(bytes)) return;
  if (impl_->linuxConsole && ms > 0) {
    struct timespec ts {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
}

int TerminalConsole::RunInteractive(const std::string& program) {
  Impl& impl = *impl_;
  // Asked to end already: the program is not started.
  if (const int sig = EndSignal(); sig != 0) throw Terminated(sig);
  impl.LeaveRawMode();
  // A first ending signal waits for the program (the user's work in it); a second one does not, since the
  // program may never end by itself: it is sent a hang-up, and this one ends keeping its document.
  const int status = RunProgramInForeground(program, SignalPipe(), [&impl] {
    TakeSignalNotices(impl.pending);
    return SenderInsists();
  });
  if (status == kWaitGivenUp) throw Terminated(EndSignal());
  impl.EnterRawMode();
  tcflush(impl.fd, TCIFLUSH);
  impl.decoder = KeyDecoder(impl.decoderOptions);
  impl.ReadSize(Impl::FullRepaint::Always);
  // What resizes and continues came meanwhile ask for is done.
  impl.pending = SignalNotices{};
  return status;
}

}  // namespace console
