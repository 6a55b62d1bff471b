#include "console/platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "console/platform/clock.h"
#include "console/platform/spawn.h"
#include "console/platform/write_all.h"
#include "console/pure/failure.h"

namespace console {

namespace {

// A character device or a FIFO: something that takes bytes at its own pace, or not at all.
bool IsDevice(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

// A device that is missing, busy or switched off is "not ready"; access denied stays what it is.
int DeviceOpenFailure(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EAGAIN: return failure::kDeviceNotReady;
    default: return FailureFromErrno(err);
  }
}

// The parallel-port driver reports paper out as ENOSPC and an offline or failing printer as EIO.
int DeviceWriteFailure(int err) {
  switch (err) {
    case ENOSPC: return failure::kOutOfPaper;
    case EIO:
    case EPIPE: return failure::kDeviceWriteFault;
    case EAGAIN:
    case ETIMEDOUT:
    case EBUSY:
    case ENXIO:
    case ENODEV: return failure::kDeviceNotReady;
    default: return FailureFromErrno(err);
  }
}

int FileOpenFailure(int err) {
  // With O_CREAT, ENOENT can only mean a directory on the way is missing.
  return err == ENOENT ? failure::kPathNotFound : FailureFromErrno(err);
}

int FileWriteFailure(int err) { return err == EIO ? failure::kWriteError : FailureFromErrno(err); }

// Writes all of `bytes`, retrying short writes and EINTR. A non-blocking descriptor that cannot take more is
// waited for; once `stallMs` pass without a single byte taken the write fails with ETIMEDOUT. Bytes taken are
// never offered again. Returns 0 or the errno of the failed write.
// A driver that cannot be polled says it is always ready; when a write still takes nothing right after that,
// the wait goes on in short naps instead of a spin.
// SIGPIPE is blocked for the duration; one raised by this write is taken off the pending set again, so a
// reader that went away shows up as EPIPE and nothing else in the process notices.
int WriteUnlessStalled(int fd, std::string_view bytes, int stallMs) {
  sigset_t pipeSet;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigset_t oldMask;
  pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

  // The stall time runs from the first wait after a byte was taken; the clock is read only once a write has
  // to wait.
  size_t leftAtLastWait = std::string_view::npos;
  int64_t lastProgress = 0;
  bool readyButRefused = false;
  int64_t nap = 0;
  const int err = WriteAll(fd, bytes, [&](size_t left) {
    const int64_t now = NowMs();
    if (left != leftAtLastWait) {
      leftAtLastWait = left;
      lastProgress = now;
      readyButRefused = false;
      nap = 0;
    }
    const int64_t waitMs = lastProgress + stallMs - now;
    if (waitMs <= 0) return ETIMEDOUT;
    if (readyButRefused) {
      nap = std::min({std::max<int64_t>(nap * 2, 1), int64_t{20}, waitMs});
      const timespec pause{0, static_cast<long>(nap) * 1000000};
      nanosleep(&pause, nullptr);
    }
    pollfd ready{fd, POLLOUT, 0};
    const int rc = poll(&ready, 1, static_cast<int>(waitMs));
    if (rc < 0 && errno != EINTR) return errno;
    // Ready (or an error the next write reports): try again. Timed out: the next turn finds the time gone.
    readyButRefused = rc > 0;
    return 0;
  });

  if (err == EPIPE && !wasPending) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return err;
}

// Waits up to `ms` (forever when negative) for the child to end. True with its status in `status` (-1 when
// it cannot be waited for), false when it is still running.
bool WaitForChild(pid_t pid, int ms, int& status) {
  const int64_t deadline = NowMs() + ms;
  int64_t pause = 1;
  for (;;) {
    const pid_t r = waitpid(pid, &status, ms < 0 ? 0 : WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    if (r < 0 || ms < 0) continue;
    const int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    // Short naps at first, so that a command that ends at once is not held up.
    pause = std::min({pause * 2, int64_t{20}, left});
    const timespec nap{0, static_cast<long>(pause) * 1000000};
    nanosleep(&nap, nullptr);
  }
}

// Ends a command and all it started (its process group): SIGTERM, and SIGKILL when the command is still
// there after `graceMs`; the command is reaped.
void EndCommand(pid_t pid, int graceMs) {
  kill(-pid, SIGTERM);
  kill(-pid, SIGCONT);  // a stopped one gets the TERM as well
  int status = 0;
  const bool ended = WaitForChild(pid, graceMs, status);
  // Whatever of the group is left, also what the command left behind when it ended.
  kill(-pid, SIGKILL);
  if (!ended) WaitForChild(pid, -1, status);
}

}  // namespace

PrinterTarget TargetForPort(const Environment& env, int port) {
  if (port < 1 || port > 3) throw std::out_of_range("printer port " + std::to_string(port));
  std::string value = env.GetOr("VARN_LPT" + std::to_string(port), "");
  if (value.empty()) value = "/dev/lp" + std::to_string(port - 1);

  PrinterTarget target;
  if (value.front() == '|') {
    target.kind = PrinterTarget::Kind::Command;
    target.where = value.substr(1);
    return target;
  }
  target.where = value;
  if (IsDevice(value)) {
    target.kind = PrinterTarget::Kind::Device;
  } else if (value.starts_with("/dev/") && access(value.c_str(), F_OK) != 0 && errno == ENOENT) {
    // A device that is not plugged in now; it must not become a regular file under /dev.
    target.kind = PrinterTarget::Kind::Device;
  } else {
    target.kind = PrinterTarget::Kind::File;
  }
  return target;
}

PrinterChannel::PrinterChannel(const Environment& env) : env_(env), target_(TargetForPort(env, 1)) {}

PrinterChannel::~PrinterChannel() { Close(); }

bool PrinterChannel::Open(std::string_view dosName) {
  if (dosName.size() != 5) return false;
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  if (upper(dosName[0]) != 'L' || upper(dosName[1]) != 'P' || upper(dosName[2]) != 'T' || dosName[4] != ':') {
    return false;
  }
  if (dosName[3] < '1' || dosName[3] > '3') return false;
  const int port = dosName[3] - '0';
  PrinterTarget target = TargetForPort(env_, port);
  Close();
  port_ = port;
  target_ = std::move(target);
  return true;
}

void PrinterChannel::OpenTarget() {
  switch (target_.kind) {
    case PrinterTarget::Kind::Device: {
      // Opened non-blocking, so that neither a FIFO nobody reads nor a serial port without carrier can hold
      // the open. It stays non-blocking: a device or reader that stops taking bytes (a printer held by flow
      // control, a full pipe) is given up on after the stall time.
      const int fd = open(target_.where.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) throw Failure(DeviceOpenFailure(errno), target_.where);
      struct stat st {};
      if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == LP_MAJOR) {
        // Without this a printer that is off or out of paper makes write() wait forever. A failure only
        // means the old behaviour, so it is not reported.
        (void)ioctl(fd, LPABORT, 1);
      }
      fd_ = fd;
      return;
    }
    case PrinterTarget::Kind::File: {
      const int fd = open(target_.where.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd < 0) throw Failure(FileOpenFailure(errno), target_.where);
      fd_ = fd;
      return;
    }
    case PrinterTarget::Kind::Command: {
      int fds[2];
      if (pipe2(fds, O_CLOEXEC) != 0) throw Failure(FailureFromErrno(errno), "pipe");
      // Our end does not block: a command that stops taking bytes is given up on after the stall time.
      fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);

      // The command must not write on the full-screen terminal: its output goes to /dev/null. Signals
      // this process ignores or blocks are given back their defaults in the child. It leads a process group
      // of its own, so that a command that hangs can be ended with all it started.
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
      std::string sh = "sh";
      std::string dashC = "-c";
      std::string command = target_.where;
      char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
      pid_t pid = -1;
      const int rc = SpawnWithDefaultSignals(&pid, "/bin/sh", ProgramPath::AsGiven, &actions, argv, ProcessGroup::Own);
      posix_spawn_file_actions_destroy(&actions);
      close(fds[0]);
      if (rc != 0) {
        close(fds[1]);
        throw Failure(failure::kDeviceNotReady, "/bin/sh");
      }
      fd_ = fds[1];
      childPid_ = pid;
      return;
    }
  }
}

void PrinterChannel::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) OpenTarget();
  const int err = WriteUnlessStalled(fd_, bytes, limits_.stallMs);
  if (err == 0) return;

  // Start again from scratch on the next write: a printer switched on again, a new job for a command. A
  // command that took nothing for the stall time, or stopped reading, is ended at once.
  int number = 0;
  switch (target_.kind) {
    case PrinterTarget::Kind::Device:
      number = DeviceWriteFailure(err);
      // A serial port waits at close for what it holds to drain, which a stalled printer never does; what it
      // holds would be dropped at the end of that wait anyway.
      if (err == ETIMEDOUT && isatty(fd_)) tcflush(fd_, TCOFLUSH);
      break;
    case PrinterTarget::Kind::File: number = FileWriteFailure(err); break;
    case PrinterTarget::Kind::Command:
      number = err == ETIMEDOUT ? failure::kDeviceNotReady : failure::kDeviceWriteFault;
      AbandonCommand();
      break;
  }
  Close();
  throw Failure(number, target_.where);
}

void PrinterChannel::EndJob() {
  if (target_.kind == PrinterTarget::Kind::Command) FinishCommand(ExitStatus::Checked);
}

void PrinterChannel::Close() {
  if (childPid_ >= 0) {
    FinishCommand(ExitStatus::Ignored);
  } else if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

void PrinterChannel::FinishCommand(ExitStatus exitStatus) {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (childPid_ < 0) return;
  const pid_t pid = childPid_;
  childPid_ = -1;
  // Its end of input has come: a command that does not end within the exit time is ended.
  int status = 0;
  if (!WaitForChild(pid, limits_.exitMs, status)) {
    EndCommand(pid, limits_.killGraceMs);
    if (exitStatus == ExitStatus::Checked) throw Failure(failure::kDeviceNotReady, target_.where + ": did not end");
    return;
  }
  if (exitStatus == ExitStatus::Checked && !(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    throw Failure(failure::kDeviceWriteFault, target_.where);
  }
}

void PrinterChannel::AbandonCommand() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (childPid_ < 0) return;
  EndCommand(childPid_, limits_.killGraceMs);
  childPid_ = -1;
}

}  // namespace console
