#include "console/platform/shell.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/spawn.h"

namespace console {

std::string CommandInterpreter(const Environment& env) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (auto value = env.Get(name); value && !value->empty()) return *value;
  }
  return "/bin/sh";
}

namespace {

// Waits until the child `pid` has ended (true: it can be reaped at once) or `giveUp` says to stop waiting
// (false). Where the system has no process descriptors, the child is looked at every tenth of a second.
bool WaitForExitOrGiveUp(pid_t pid, int wakeFd, const std::function<bool()>& giveUp) {
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    struct pollfd fds[2] = {{wakeFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
    const int ready = poll(fds, pidFd >= 0 ? 2 : 1, pidFd >= 0 ? -1 : 100);
    if (ready < 0 && errno != EINTR) break;  // cannot wait so: the plain wait follows
    if (ready > 0 && (fds[0].revents & POLLIN) && giveUp()) {
      if (pidFd >= 0) close(pidFd);
      return false;
    }
    if (pidFd >= 0) {
      if (ready > 0 && fds[1].revents != 0) break;
    } else {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid) break;
    }
  }
  if (pidFd >= 0) close(pidFd);
  return true;
}

}  // namespace

// As system() does: while the program runs, this process ignores the keyboard's SIGINT and SIGQUIT (they
// are meant for the program) and blocks SIGCHLD; the program itself starts with their defaults and an
// empty signal mask. A program that cannot be started (not found, not executable) is -1: the spawn
// reports the failed exec back, so there is no child exit status 127 to guess from.
int RunProgramInForeground(const std::string& program, int wakeFd, const std::function<bool()>& giveUp) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t childSet;
  sigemptyset(&childSet);
  sigaddset(&childSet, SIGCHLD);
  sigset_t oldMask;
  pthread_sigmask(SIG_BLOCK, &childSet, &oldMask);

  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  const int rc =
      program.empty() ? ENOENT : SpawnWithDefaultSignals(&pid, program.c_str(), ProgramPath::Searched, nullptr, argv);

  int result = -1;
  if (rc == 0) {
    if (wakeFd >= 0 && giveUp && !WaitForExitOrGiveUp(pid, wakeFd, giveUp)) {
      kill(pid, SIGHUP);
      result = kWaitGivenUp;
    } else {
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(pid, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited == pid) {
        if (WIFEXITED(status)) result = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
      }
    }
  }

  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace console
