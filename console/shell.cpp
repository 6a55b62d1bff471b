#include "console/shell.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "console/spawn.h"

namespace console {

std::string CommandInterpreter(const Environment& env) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (auto value = env.Get(name); value && !value->empty()) return *value;
  }
  return "/bin/sh";
}

// As system() does: while the program runs, this process ignores the keyboard's SIGINT and SIGQUIT (they
// are meant for the program) and blocks SIGCHLD; the program itself starts with their defaults and an
// empty signal mask. A program that cannot be started (not found, not executable) is -1: the spawn
// reports the failed exec back, so there is no child exit status 127 to guess from.
int RunProgramInForeground(const std::string& program) {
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
  const int rc = program.empty() ? ENOENT : SpawnWithDefaultSignals(&pid, program.c_str(), true, nullptr, argv);

  int result = -1;
  if (rc == 0) {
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

  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace console
