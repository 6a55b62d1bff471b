/*
 * Forks children for tests and turns the way they end into a plain exit status.
 */
#include "tests/support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {

bool IsRoot() { return geteuid() == 0; }

int InChild(RunAs runAs, const std::function<int()>& fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (runAs == RunAs::Nobody && IsRoot()) {
      // The user id goes last: once it is dropped, the process may no longer change its groups.
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(254);
    }
    // _exit skips the exit handlers and stdio buffers inherited from the test.
    _exit(fn() & 0xFF);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 255;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

pid_t DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

}  // namespace testing_support
