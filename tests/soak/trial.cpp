#include "tests/soak/trial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "tests/soak/fault_report.h"

namespace tarvex_soak {

namespace {

// "17 uncaught std::length_error: ..." as the child wrote it.
TrialOutcome Parse(const std::string& text) {
  TrialOutcome outcome;
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return outcome;
  std::from_chars(text.data(), text.data() + blank, outcome.keysRead);
  outcome.fault = text.substr(blank + 1);
  return outcome;
}

// An exception that leaves the run ends the child through std::terminate and its handler, whatever try blocks
// the parent had around the trial (a test framework's).
TrialOutcome RunBody(const std::function<TrialOutcome()>& body) noexcept { return body(); }

}  // namespace

TrialOutcome RunInChild(const std::function<TrialOutcome()>& body, int hangSeconds) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {std::string("trial: pipe: ") + std::strerror(errno), 0};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {std::string("trial: fork: ") + std::strerror(errno), 0};
  }
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, STDERR_FILENO);
    InstallTrialFaultHandlers(fds[1], hangSeconds);
    const TrialOutcome outcome = RunBody(body);
    ReportTrialEnd(outcome.keysRead, outcome.fault);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, 250) == 0) {
      NoteKeyRead();  // the soak's own watchdog: the trial it waits for has a watchdog of its own
      continue;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  NoteKeyRead();
  if (!text.empty()) return Parse(text);
  // Ended before it could say anything.
  if (WIFSIGNALED(status)) return {"ended by signal " + std::string(strsignal(WTERMSIG(status))), 0};
  return {"ended with status " + std::to_string(WEXITSTATUS(status)) + " and no report", 0};
}

}  // namespace tarvex_soak
