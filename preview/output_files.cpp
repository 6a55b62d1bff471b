/*
 * Writes files by way of temporaries, so that the final name changes only through a rename. A
 * TemporaryFile goes through Open, Write, Close and Commit, and Abandon undoes whatever stage it
 * has reached. Open also lists the temporary in the global slots if one is free, and the signal
 * handler walks these to unlink what is still there. WriteFiles runs the sequence over several
 * files.
 */
#include "preview/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/platform/write_all.h"

namespace preview {
namespace {

// "a/b" gives "a" and "b" gives "."; "/b" needs its own case, as the substring would be empty.
std::string Directory(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string Base(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The temporaries a signal handler removes: a slot is filled before it is marked in use, and marked free
// before its path changes. More temporaries at once than slots are written all the same, unlisted.
struct Slot {
  std::atomic<bool> used{false};
  char path[4096];
};
Slot slots[32];

int Register(const std::string& path) {
  // The terminating null must fit too, so a path of 4096 characters is refused. The result -1
  // means unlisted, which Unregister accepts.
  if (path.size() >= sizeof slots[0].path) return -1;
  for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
    bool expected = false;
    if (slots[i].used.load()) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    if (slots[i].used.compare_exchange_strong(expected, true)) return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) slots[slot].used.store(false);
}

// The handler's mask holds the signal back while this runs, so the raised one is delivered on
// return, when the default action ends the program.
void OnEndingSignal(int signal) {
  RemoveTemporaries();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void RemoveTemporaries() {
  for (Slot& slot : slots)
    if (slot.used.load()) unlink(slot.path);
}

void RemoveTemporariesOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
    struct sigaction old{};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int other : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

TemporaryFile::~TemporaryFile() { Abandon(); }

std::string TemporaryFile::Failure(int error) const {
  return "cannot write " + name_ + ": " + std::strerror(error ? error : EIO);
}

// Holds off the signals that end the program while a temporary is made and listed, so that none can
// come between.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

std::string TemporaryFile::Open(const std::string& name) {
  Abandon();
  name_ = name;
  // The temporary shares the target's directory because rename cannot cross file systems. For
  // "out/a.pdf" the template is "out/.a.pdf.XXXXXX", whose X's mkostemp replaces in place.
  std::string path = Directory(name) + "/." + Base(name) + ".XXXXXX";
  EndingSignalsHeld held;
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  // The mask can be read only by setting it, so it is put back at once. mkostemp gives access to
  // the owner alone; with a mask of 022 the mode becomes 0644, as for an ordinary new file.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    // Saved because close and unlink may overwrite errno.
    int saved = errno;
    close(fd);
    unlink(path.c_str());
    return Failure(saved);
  }
  fd_ = fd;
  slot_ = Register(path);
  path_ = std::move(path);
  error_ = 0;
  return {};
}

bool TemporaryFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_) return false;
  error_ = console::WriteAll(fd_, bytes);
  return error_ == 0;
}

std::string TemporaryFile::WriteError() const { return error_ ? Failure(error_) : std::string(); }

std::string TemporaryFile::Close() {
  // A second Close, as when WriteFiles closes and then commits, finds the path still set and
  // succeeds; without a path there is nothing to close.
  if (fd_ < 0) return path_.empty() ? Failure(EBADF) : std::string();
  // An earlier failed write surfaces here, so WriteFiles can ignore what Write returns.
  int error = error_;
  if (!error && fsync(fd_) != 0) error = errno;
  if (close(fd_) != 0 && !error) error = errno;
  fd_ = -1;
  if (error) {
    Abandon();
    return Failure(error);
  }
  return {};
}

std::string TemporaryFile::Commit() {
  std::string error = Close();
  if (!error.empty()) return error;
  if (rename(path_.c_str(), name_.c_str()) != 0) {
    int saved = errno;
    Abandon();
    return Failure(saved);
  }
  // The temporary's name is gone after the rename; clearing the path keeps the destructor from
  // unlinking it.
  Unregister(slot_);
  slot_ = -1;
  path_.clear();
  return {};
}

void TemporaryFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!path_.empty()) unlink(path_.c_str());
  Unregister(slot_);
  slot_ = -1;
  path_.clear();
}

std::string WriteFiles(const std::vector<OutputFile>& files) {
  std::vector<TemporaryFile> temporaries(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string error = temporaries[i].Open(files[i].name);
    if (error.empty()) temporaries[i].Write(files[i].bytes);
    if (error.empty()) error = temporaries[i].Close();
    if (!error.empty()) return error;  // the temporaries go with them
  }
  for (size_t i = 0; i < files.size(); ++i) {
    std::string error = temporaries[i].Commit();
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace preview
