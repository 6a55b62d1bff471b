// Signals and the terminal backend: each run is a child process whose controlling terminal is a new
// pseudo-terminal, so that the backend opens /dev/tty as it does for a user.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "console/platform/clock.h"
#include "console/platform/environment.h"
#include "console/platform/terminal.h"
#include "console/pure/failure.h"
#include "tests/support/temp_dir.h"

namespace {

using console::NowMs;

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

// Signals back to back, as a session manager sends them at logout: the first is the one reported, and none
// after it ends the program, neither while it keeps its work nor once it has given the terminal back.
TEST(TerminalSignals, SignalsAfterTheFirstEndNothing) {
  const int pairs[][2] = {{SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}, {SIGINT, SIGHUP}, {SIGTERM, SIGTERM}, {SIGHUP, SIGHUP}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(strsignal(pair[0])) + ", then " + strsignal(pair[1]));
    const PtyRun run = InPty([&pair] {
      struct termios before {};
      auto con = OpenConsole(before);
      raise(pair[0]);
      raise(pair[1]);
      try {
        con->ReadKey();
        return 1;
      } catch (const console::Terminated& ended) {
        if (ended.signal() != pair[0]) return 2;
      }
      console::HoldEndingSignals();  // as a program on its way out does
      raise(pair[1]);
      con.reset();
      raise(pair[0]);
      raise(SIGTSTP);
      struct termios after {};
      tcgetattr(STDIN_FILENO, &after);
      return SameModes(before, after) ? 0 : 3;
    });
    EXPECT_EQ(ExitCode(run), 0);
    const size_t entered = run.output.find("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(run.output.find("\x1b[?1049l", entered), std::string::npos);
  }
}

// A command shell runs: a first ending signal waits for it (the user's work in it), a second one does not,
// since it might never end; a hang-up after a hang-up is no second signal (the terminal and the emulator
// both send one, and the shell has its own).
TEST(TerminalSignals, ASecondSignalEndsTheWaitForACommandShell) {
  struct Case {
    int first;
    int second;  // 0: none
    bool waited;
  };
  const Case cases[] = {{SIGHUP, SIGTERM, false}, {SIGTERM, SIGTERM, false}, {SIGHUP, SIGHUP, true}, {SIGTERM, 0, true}};
  testing_support::TempDir dir;
  const std::string shell = dir.Write("shell", "#!/bin/sh\nsleep 0.6\ntouch \"$0.done\"\n");
  chmod(shell.c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + (c.second ? strsignal(c.second) : "none"));
    std::remove((shell + ".done").c_str());
    const PtyRun run = InPty(
        [&] {
          struct termios before {};
          auto con = OpenConsole(before);
          const int64_t start = NowMs();
          int ended = 0;
          try {
            con->RunInteractive(shell);
          } catch (const console::Terminated& e) {
            ended = e.signal();
          }
          const int64_t took = NowMs() - start;
          if (c.waited) {
            if (ended != 0 || took < 550) return 1;  // it returned when the shell ended
            try {
              con->ReadKey();
              return 2;
            } catch (const console::Terminated& e) {
              if (e.signal() != c.first) return 3;
            }
          } else if (ended != c.first || took >= 550) {
            return 4;
          }
          // Once ended, nothing more is started.
          try {
            con->RunInteractive(shell);
            return 5;
          } catch (const console::Terminated&) {
          }
          return 0;
        },
        200, [&c](int, pid_t pid) {
          kill(pid, c.first);
          usleep(100 * 1000);
          if (c.second != 0) kill(pid, c.second);
        });
    EXPECT_EQ(ExitCode(run), 0);
    if (!c.waited) usleep(700 * 1000);  // long enough for a shell left running to finish
    EXPECT_EQ(access((shell + ".done").c_str(), F_OK) == 0, c.waited) << "the shell was not ended";
  }
}

// A frozen emulator, a dead SSH link, a line held by flow control: the terminal takes no more bytes (here its
// output is suspended). An ending signal ends the write
// that waits for it (so the program can keep its work), and giving the terminal back waits half a second at
// most; its modes are set back all the same.
TEST(TerminalSignals, ATerminalThatStopsReadingHoldsNothingUpOnceAnEndingSignalCame) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct termios before {};
    auto con = OpenConsole(before);
    // The terminal takes no more output (as a line held by flow control), so that the next frame waits.
    tcflow(STDIN_FILENO, TCOOFF);
    con->screen().Write(1, 1, "a frame that cannot be written", 0x07);
    const int64_t start = NowMs();
    try {
      con->ReadKey();
      _exit(1);
    } catch (const console::Terminated& ended) {
      if (ended.signal() != SIGTERM) _exit(2);
    }
    if (NowMs() - start < 200) _exit(3);  // the frame did wait for the terminal
    const int64_t restoring = NowMs();
    con.reset();
    if (NowMs() - restoring > 900) _exit(4);
    struct termios after {};
    tcgetattr(STDIN_FILENO, &after);
    _exit(SameModes(before, after) ? 0 : 5);
  }
  // Nobody reads the terminal.
  usleep(400 * 1000);
  kill(pid, SIGTERM);
  int status = -1;
  const int64_t start = NowMs();
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() - start > 5000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10 * 1000);
  }
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << "hung in a write to the terminal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Job control: a stop gives the terminal back first, and the program takes it again afterwards. Here the
// job is an orphaned process group (its parent is in another session), which the system never stops, so
// the terminal is taken again at once.
TEST(TerminalSignals, AStopSignalGivesTheTerminalBackAndItIsTakenAgain) {
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(strsignal(sig));
    const PtyRun run = InPty(
        [] {
          struct termios before {};
          auto con = OpenConsole(before);
          con->screen().Write(3, 1, "shown again", 0x07);
          if (con->ReadKey() != console::Char('k')) return 1;
          struct termios now {};
          tcgetattr(STDIN_FILENO, &now);
          return (now.c_lflag & (ICANON | ECHO)) == 0 ? 0 : 2;  // raw again
        },
        200, [sig](int master, pid_t pid) {
          kill(pid, sig);
          usleep(200 * 1000);
          (void)!write(master, "k", 1);
        });
    EXPECT_EQ(ExitCode(run), 0);
    const size_t left = run.output.find("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << "the terminal was not given back";
    const size_t again = run.output.find("\x1b[?1049h", left);
    ASSERT_NE(again, std::string::npos) << "the terminal was not taken again";
    EXPECT_NE(run.output.find("shown again", again), std::string::npos) << "the screen was not shown again";
  }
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
