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

#include "console/platform/shell.h"
#include "console/platform/terminfo.h"
#include "console/pure/failure.h"

namespace console {

namespace {

// What the signal handlers need: plain data, written before the handlers are installed.
int g_ttyFd = -1;
int g_ttyFlags = 0;  // the terminal's file status flags as opened (blocking)
struct termios g_savedMode;
struct termios g_rawMode;
volatile sig_atomic_t g_active = 0;  // the terminal is in our modes and must be given back
int g_signalPipe[2] = {-1, -1};
char g_restore[64];
size_t g_restoreLen = 0;
bool g_atexitInstalled = false;

constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";  // alternate screen, no autowrap, no cursor

// Signals whose default action ends the program and that come from outside: each is reported to the program
// at its next key wait (Terminated), so that it can keep its work before it ends. SIGXFSZ is not among them:
// a program ignores it so that a file that outgrows a limit fails its write instead.
constexpr int kEndSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM,
                               SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE, SIGIO,   SIGSTKFLT, SIGPWR};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kNoticeSignals[] = {SIGWINCH, SIGCONT};
// Job control: each gives the terminal back before the program stops, and it is taken again after.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
struct sigaction g_oldActions[NSIG];
bool g_installed[NSIG];

// The first ending signal since the terminal was opened (0: none). It stays set: the program is ending.
volatile sig_atomic_t g_endSignal = 0;
// Another ending signal came after the first (a hang-up after a hang-up aside): the sender insists. Nothing
// is cut short for it but the wait for a command shell, which may never end by itself.
volatile sig_atomic_t g_insisted = 0;

int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

void WriteWithin(int fd, std::string_view bytes, int ms) {
  const int64_t deadlineMs = NowMs() + ms;
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int64_t left = deadlineMs - NowMs();
      if (left <= 0) return;
      struct pollfd p {fd, POLLOUT, 0};
      poll(&p, 1, static_cast<int>(left));
    } else {
      return;
    }
  }
}

namespace {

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

// The key wait is a blocking read of the terminal while no key is half decoded (a poll of the terminal and
// the pipe otherwise). A handler makes the terminal non-blocking, so that a read that is waiting (restarted
// after the handler) or about to wait returns at once, and notes the signal in the pipe; the key wait makes
// the terminal blocking again before it reads the pipe, so that no signal is missed in between.
void WakeKeyWait(char c) {
  if (g_signalPipe[1] >= 0) {
    ssize_t ignored = write(g_signalPipe[1], &c, 1);
    (void)ignored;
  }
  if (g_ttyFd >= 0) fcntl(g_ttyFd, F_SETFL, g_ttyFlags | O_NONBLOCK);
}

// An ending signal is only noted, and the key wait woken: the program ends there, outside the handler, after
// it has kept the document. Later ones change nothing of that (a save under way is never cut short); they
// only mark that the sender insists. A hang-up after a hang-up does not: the terminal and the program
// behind it (an emulator, sshd) often both send one.
void OnEndSignal(int sig) {
  const int saved = errno;
  const int first = g_endSignal;
  if (first == 0) {
    g_endSignal = sig;
  } else if (!(first == SIGHUP && sig == SIGHUP)) {
    g_insisted = 1;
  }
  WakeKeyWait('E');
  errno = saved;
}

// Installed with SA_RESETHAND | SA_NODEFER: the raise below takes the default action (a core dump) at once.
void OnCrashSignal(int sig) {
  RestoreTerminalNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnNoticeSignal(int sig) {
  const int saved = errno;
  WakeKeyWait(sig == SIGWINCH ? 'W' : 'C');
  errno = saved;
}

// A stop from outside (SIGTSTP sent by kill: Ctrl-Z is a key in raw mode), or one the terminal sends a job
// that uses it from the background (SIGTTIN, SIGTTOU): give the terminal back, stop, and once continued
// take it again and show the screen in full. A job that nobody could continue (an orphaned process group)
// is not stopped by the system; it takes the terminal again at once.
void OnStopSignal(int sig) {
  const int saved = errno;
  RestoreTerminalNow();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(sig, &dfl, &mine);
  // Raised while blocked and then unblocked: one stop, also when another of the same came meanwhile.
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &set, nullptr);
  sigaction(sig, &mine, nullptr);
  WakeKeyWait('C');
  errno = saved;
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
  bool resizePending = false;
  bool continuePending = false;

  Impl(int ttyFd, bool linuxVt, DecoderOptions options, RenderOptions render)
      : fd(ttyFd), linuxConsole(linuxVt), decoderOptions(options), decoder(options), renderer(render) {}

  // Writes everything, retrying short writes and interruptions. False when the terminal is gone, and when it
  // would have to wait for the terminal once an ending signal has come: a terminal that stops reading must
  // not keep the program from keeping its document.
  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitWritable()) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // A write found the terminal full, or was woken by a signal (WakeKeyWait). Waits until the terminal takes
  // bytes again, or an ending signal comes; the signal pipe is watched too, so that none is missed.
  bool WaitWritable() {
    for (;;) {
      if (g_endSignal != 0) return false;
      struct pollfd fds[2] = {{fd, POLLOUT, 0}, {g_signalPipe[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (fds[1].revents & POLLIN) TakeNotices();
      if (g_endSignal != 0) return false;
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

  // Re-reads the size; any change (or `force`) makes the next frame a full repaint.
  void ReadSize(bool force) {
    struct winsize ws {};
    int newRows = Screen::kRows;
    int newCols = Screen::kCols;
    // A terminal that reports no size (0 x 0) is taken to be the standard one.
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      newRows = ws.ws_row;
      newCols = ws.ws_col;
    }
    if (!force && newRows == rows && newCols == cols) return;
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

  // The signal pipe: 'W' a resize, 'C' a continue after a stop, 'E' an ending signal (g_endSignal tells which).
  void TakeNotices() {
    fcntl(fd, F_SETFL, g_ttyFlags);  // before the pipe is read: see WakeKeyWait
    char buf[64];
    for (;;) {
      ssize_t n = read(g_signalPipe[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] == 'W') resizePending = true;
        if (buf[i] == 'C') continuePending = true;
      }
    }
  }

  void ApplyNotices() {
    const bool continued = continuePending;
    const bool resized = resizePending;
    continuePending = false;
    resizePending = false;
    if (continued) {
      // Whoever had the terminal while we were stopped may have changed its modes and contents.
      EnterRawMode();
      ReadSize(true);
    } else if (resized) {
      ReadSize(false);
    }
  }

  void HandleSignalNotices() {
    TakeNotices();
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
    if (g_endSignal != 0) throw Terminated(g_endSignal);
    throw InputClosed();
  }

  Key ReadKey(Screen& screen) {
    for (;;) {
      // Also when keys are waiting: typed before the signal, they are not to be acted on any more.
      if (g_endSignal != 0) throw Terminated(g_endSignal);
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
      if (resizePending || continuePending) {  // taken while the frame waited for the terminal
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
      HandleSignalNotices();  // woken by a signal (WakeKeyWait)
    }
  }

  // Nothing half decoded: one blocking read is the whole wait.
  void WaitAndRead() { ReadBytes(); }

  // A key is half decoded: wait for more bytes until `deadline`, then let the decoder decide.
  void WaitAndReadUntil(int64_t deadline) {
    const int timeout = static_cast<int>(std::clamp<int64_t>(deadline - NowMs(), 0, INT_MAX));
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) return;
      ThrowClosed();
    }
    if (fds[1].revents & POLLIN) HandleSignalNotices();
    if (g_endSignal != 0) return;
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

  static void Install(int sig, void (*handler)(int), int flags, bool blockOthers) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    if (blockOthers) {
      sigfillset(&sa.sa_mask);
    } else {
      sigemptyset(&sa.sa_mask);
    }
    if (sigaction(sig, &sa, &g_oldActions[sig]) == 0) g_installed[sig] = true;
  }

  // An ending signal that was ignored when the program started (nohup, a background job) stays ignored. One
  // call installs the handler and tells what was there before; an ignored signal gets its SIG_IGN back,
  // which also discards one that came in between (all are blocked meanwhile).
  static void InstallUnlessIgnored(int sig) {
    Install(sig, OnEndSignal, SA_RESTART, true);
    if (g_installed[sig] && g_oldActions[sig].sa_handler == SIG_IGN) {
      sigaction(sig, &g_oldActions[sig], nullptr);
      g_installed[sig] = false;
    }
  }

  void InstallHandlers() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (int sig : kEndSignals) InstallUnlessIgnored(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) InstallUnlessIgnored(sig);
    for (int sig : kCrashSignals) Install(sig, OnCrashSignal, SA_RESETHAND | SA_NODEFER, true);
    for (int sig : kNoticeSignals) Install(sig, OnNoticeSignal, SA_RESTART, false);
    for (int sig : kStopSignals) Install(sig, OnStopSignal, SA_RESTART, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    handlersInstalled = true;
  }

  void Close() {
    LeaveRawMode();
    if (handlersInstalled) {
      for (int sig = 1; sig < NSIG; ++sig) {
        if (g_installed[sig]) sigaction(sig, &g_oldActions[sig], nullptr);
        g_installed[sig] = false;
      }
      handlersInstalled = false;
    }
    g_ttyFd = -1;
    for (int& p : g_signalPipe) {
      if (p >= 0) close(p);
      p = -1;
    }
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

void HoldEndingSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kEndSignals) sigaddset(&held, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&held, sig);
  for (int sig : kStopSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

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
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int err = errno;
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
  g_endSignal = 0;
  g_insisted = 0;
  g_signalPipe[0] = pipeFds[0];
  g_signalPipe[1] = pipeFds[1];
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
  impl.ReadSize(true);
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
  if (g_endSignal != 0) throw Terminated(g_endSignal);
  impl.LeaveRawMode();
  // A first ending signal waits for the program (the user's work in it); a second one does not, since the
  // program may never end by itself: it is sent a hang-up, and this one ends keeping its document.
  const int status = RunProgramInForeground(program, g_signalPipe[0], [&impl] {
    impl.TakeNotices();
    return g_insisted != 0;
  });
  if (status == kWaitGivenUp) throw Terminated(g_endSignal);
  impl.EnterRawMode();
  tcflush(impl.fd, TCIFLUSH);
  impl.decoder = KeyDecoder(impl.decoderOptions);
  impl.ReadSize(true);
  // What resizes and continues came meanwhile ask for is done.
  impl.resizePending = false;
  impl.continuePending = false;
  return status;
}

}  // namespace console
