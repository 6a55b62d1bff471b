#include "console/platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace console {

namespace {

// What the handlers need: plain data, written before the handlers are installed.
SignalTerminal g_terminal;
int g_signalPipe[2] = {-1, -1};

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

// The first ending signal since the pipe was opened (0: none), and whether the sender insists (SenderInsists).
volatile sig_atomic_t g_endSignal = 0;
volatile sig_atomic_t g_insisted = 0;

// The notes in the signal pipe.
constexpr char kResizeNote = 'W';
constexpr char kContinueNote = 'C';
constexpr char kEndNote = 'E';

void GiveTerminalBack() {
  if (g_terminal.giveBack != nullptr) g_terminal.giveBack();
}

void WakeKeyWait(char note) {
  if (g_signalPipe[1] >= 0) {
    ssize_t ignored = write(g_signalPipe[1], &note, 1);
    (void)ignored;
  }
  if (g_terminal.fd >= 0) fcntl(g_terminal.fd, F_SETFL, g_terminal.flags | O_NONBLOCK);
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
  WakeKeyWait(kEndNote);
  errno = saved;
}

// Installed with SA_RESETHAND | SA_NODEFER: the raise below takes the default action (a core dump) at once.
void OnCrashSignal(int sig) {
  GiveTerminalBack();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnNoticeSignal(int sig) {
  const int saved = errno;
  WakeKeyWait(sig == SIGWINCH ? kResizeNote : kContinueNote);
  errno = saved;
}

// A stop from outside (SIGTSTP sent by kill: Ctrl-Z is a key in raw mode), or one the terminal sends a job
// that uses it from the background (SIGTTIN, SIGTTOU): give the terminal back, stop, and once continued
// take it again and show the screen in full. A job that nobody could continue (an orphaned process group)
// is not stopped by the system; it takes the terminal again at once.
void OnStopSignal(int sig) {
  const int saved = errno;
  GiveTerminalBack();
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
  WakeKeyWait(kContinueNote);
  errno = saved;
}

// The other signals while a handler runs: let in, or blocked.
enum class OtherSignals : uint8_t { Allowed, Blocked };

void Install(int sig, void (*handler)(int), int flags, OtherSignals others) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  if (others == OtherSignals::Blocked) {
    sigfillset(&sa.sa_mask);
  } else {
    sigemptyset(&sa.sa_mask);
  }
  if (sigaction(sig, &sa, &g_oldActions[sig]) == 0) g_installed[sig] = true;
}

// One call installs the handler and tells what was there before; an ignored signal gets its SIG_IGN back,
// which also discards one that came in between (all are blocked meanwhile).
void InstallUnlessIgnored(int sig) {
  Install(sig, OnEndSignal, SA_RESTART, OtherSignals::Blocked);
  if (g_installed[sig] && g_oldActions[sig].sa_handler == SIG_IGN) {
    sigaction(sig, &g_oldActions[sig], nullptr);
    g_installed[sig] = false;
  }
}

}  // namespace

int OpenSignalPipe() {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return errno;
  g_endSignal = 0;
  g_insisted = 0;
  g_signalPipe[0] = pipeFds[0];
  g_signalPipe[1] = pipeFds[1];
  return 0;
}

void InstallSignalHandlers(const SignalTerminal& terminal) {
  g_terminal = terminal;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int sig : kEndSignals) InstallUnlessIgnored(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) InstallUnlessIgnored(sig);
  for (int sig : kCrashSignals) Install(sig, OnCrashSignal, SA_RESETHAND | SA_NODEFER, OtherSignals::Blocked);
  for (int sig : kNoticeSignals) Install(sig, OnNoticeSignal, SA_RESTART, OtherSignals::Allowed);
  for (int sig : kStopSignals) Install(sig, OnStopSignal, SA_RESTART, OtherSignals::Blocked);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void RemoveSignalHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_installed[sig]) sigaction(sig, &g_oldActions[sig], nullptr);
    g_installed[sig] = false;
  }
  g_terminal = SignalTerminal{};
  for (int& p : g_signalPipe) {
    if (p >= 0) close(p);
    p = -1;
  }
}

int SignalPipe() { return g_signalPipe[0]; }

void TakeSignalNotices(SignalNotices& notices) {
  fcntl(g_terminal.fd, F_SETFL, g_terminal.flags);  // before the pipe is read: see WakeKeyWait
  char buf[64];
  for (;;) {
    ssize_t n = read(g_signalPipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == kResizeNote) notices.resized = true;
      if (buf[i] == kContinueNote) notices.continued = true;
    }
  }
}

int EndSignal() { return g_endSignal; }

bool SenderInsists() { return g_insisted != 0; }

void HoldEndingSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kEndSignals) sigaddset(&held, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&held, sig);
  for (int sig : kStopSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

}  // namespace console
