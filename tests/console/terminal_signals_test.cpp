// Signals and the terminal backend: each run is a child process whose controlling terminal is a new
// pseudo-terminal, so that the backend opens /dev/tty as it does for a user.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "console/environment.h"
#include "console/failure.h"
#include "console/terminal.h"

namespace {

int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct PtyRun {
  int status = -1;     // as waitpid gives it
  std::string output;  // everything the child wrote to its terminal
};

// Runs `child` (its result is the exit status) on a new pseudo-terminal. `atMs` and `act` let the parent act
// on the running child (send a signal, type bytes) that many milliseconds after the start.
PtyRun InPty(const std::function<int()>& child, int atMs = -1,
             const std::function<void(int master, pid_t pid)>& act = {}) {
  PtyRun run;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) _exit(child());
  const int64_t start = NowMs();
  bool acted = atMs < 0;
  for (;;) {
    if (!acted && NowMs() - start >= atMs) {
      act(master, pid);
      acted = true;
    }
    struct pollfd p {master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) run.output.append(buf, static_cast<size_t>(n));
      if (n <= 0 && errno != EINTR && errno != EAGAIN) break;  // EIO: the child and its terminal are gone
    }
    if (NowMs() - start > 10000) {
      kill(pid, SIGKILL);
      break;
    }
  }
  waitpid(pid, &run.status, 0);
  close(master);
  return run;
}

// In the child: a console on its terminal; the terminal's modes from before are kept in `before`.
std::unique_ptr<console::TerminalConsole> OpenConsole(struct termios& before) {
  tcgetattr(STDIN_FILENO, &before);
  return console::TerminalConsole::Open(console::Environment::Fixed({{"TERM", "xterm-256color"}}));
}

bool SameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

int ExitCode(const PtyRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 1000 + run.status; }

constexpr int kEndSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE};

TEST(TerminalSignals, AnEndingSignalWakesTheKeyWaitAndReadKeyReportsIt) {
  for (int sig : kEndSignals) {
    SCOPED_TRACE(strsignal(sig));
    const PtyRun run = InPty(
        [sig] {
          struct termios before {};
          auto con = OpenConsole(before);
          const int64_t start = NowMs();
          try {
            con->ReadKey();
            return 1;
          } catch (const console::Terminated& ended) {
            if (ended.signal() != sig) return 2;
          }
          const int64_t waited = NowMs() - start;
          if (waited < 100 || waited > 1000) return 3;  // it waited for the signal, and woke at once
          con.reset();
          struct termios after {};
          tcgetattr(STDIN_FILENO, &after);
          return SameModes(before, after) ? 0 : 4;
        },
        200, [sig](int, pid_t pid) { kill(pid, sig); });
    EXPECT_EQ(ExitCode(run), 0);
    EXPECT_NE(run.output.find("\x1b[?1049l"), std::string::npos) << "the alternate screen was not left";
  }
}

TEST(TerminalSignals, ASignalWhileBusyComesBeforeTheKeysTypedMeanwhile) {
  const PtyRun run = InPty(
      [] {
        struct termios before {};
        auto con = OpenConsole(before);
        usleep(300 * 1000);  // busy: the keys arrive now
        raise(SIGTERM);
        try {
          con->ReadKey();
          return 1;
        } catch (const console::Terminated& ended) {
          return ended.signal() == SIGTERM ? 0 : 2;
        }
      },
      100, [](int master, pid_t) { (void)!write(master, "abc", 3); });
  EXPECT_EQ(ExitCode(run), 0);
}

// CPU time of this process so far, in ms.
int64_t CpuMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A resize that comes while the program is busy, or while it waits, wakes the wait but ends nothing: the wait
// goes on for the key, asleep (not spinning), and gives it.
TEST(TerminalSignals, AResizeWhileBusyOrWaitingLeavesTheKeyWaitAsleep) {
  for (const bool whileBusy : {true, false}) {
    SCOPED_TRACE(whileBusy ? "while busy" : "while waiting");
    const PtyRun run = InPty(
        [whileBusy] {
          struct termios before {};
          auto con = OpenConsole(before);
          if (whileBusy) raise(SIGWINCH);
          const int64_t start = NowMs();
          const int64_t cpuStart = CpuMs();
          const console::Key key = con->ReadKey();
          if (key != console::Char('k')) return 1;
          if (NowMs() - start < 250) return 2;        // the key came 400 ms after the start
          if (CpuMs() - cpuStart > 100) return 3;     // the wait spun
          return 0;
        },
        200, [](int master, pid_t pid) {
          kill(pid, SIGWINCH);
          usleep(200 * 1000);
          (void)!write(master, "k", 1);
        });
    EXPECT_EQ(ExitCode(run), 0);
  }
}

TEST(TerminalSignals, ASecondSignalEndsAtOnceWithTheTerminalGivenBack) {
  const PtyRun run = InPty([] {
    struct termios before {};
    auto con = OpenConsole(before);
    raise(SIGTERM);
    raise(SIGINT);
    return 99;  // still running
  });
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(ExitCode(run), 128 + SIGINT);
  const size_t entered = run.output.find("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(run.output.find("\x1b[?1049l", entered), std::string::npos);
}

TEST(TerminalSignals, AHangUpAfterAHangUpIsNoSecondSignal) {
  const PtyRun run = InPty([] {
    struct termios before {};
    auto con = OpenConsole(before);
    raise(SIGHUP);
    raise(SIGHUP);
    try {
      con->ReadKey();
      return 1;
    } catch (const console::Terminated& ended) {
      if (ended.signal() != SIGHUP) return 2;
    }
    raise(SIGTERM);  // another signal after it is
    return 3;
  });
  EXPECT_EQ(ExitCode(run), 128 + SIGTERM);
}

TEST(TerminalSignals, SignalsIgnoredAtTheStartStayIgnoredAndSigxfszIsLeftAlone) {
  const PtyRun run = InPty(
      [] {
        signal(SIGUSR1, SIG_IGN);
        signal(SIGXFSZ, SIG_IGN);
        struct termios before {};
        auto con = OpenConsole(before);
        struct sigaction now {};
        sigaction(SIGUSR1, nullptr, &now);
        if (now.sa_handler != SIG_IGN) return 1;
        sigaction(SIGXFSZ, nullptr, &now);
        if (now.sa_handler != SIG_IGN) return 2;
        raise(SIGUSR1);
        raise(SIGXFSZ);
        const console::Key key = con->ReadKey();
        return key == console::Char('k') ? 0 : 3;
      },
      200, [](int master, pid_t) { (void)!write(master, "k", 1); });
  EXPECT_EQ(ExitCode(run), 0);
}

}  // namespace
