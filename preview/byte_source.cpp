#include "preview/byte_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "console/platform/clock.h"

namespace preview {
namespace {

constexpr size_t kChunk = 65536;
// How often a followed file is looked at while nothing new is in it.
constexpr int kFollowPollMs = 100;

timespec Millis(int ms) { return timespec{ms / 1000, static_cast<long>(ms % 1000) * 1000000L}; }

// Reads once from `fd`; a return of 0 is the end of the file.
ssize_t ReadOnce(int fd, std::string& out) {
  size_t old = out.size();
  out.resize(old + kChunk);
  ssize_t n;
  do n = read(fd, out.data() + old, kChunk);
  while (n < 0 && errno == EINTR);
  out.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
  return n;
}

// A descriptor the stream closes at its end (one it opened), or one it only borrows (standard input).
enum class Descriptor : uint8_t { kBorrowed, kOwned };

class Stream final : public ByteSource {
 public:
  Stream(int fd, Descriptor descriptor, std::string name, const sigset_t& mask)
      : fd_(fd), owned_(descriptor == Descriptor::kOwned), name_(std::move(name)), mask_(mask) {}
  ~Stream() override {
    if (owned_) close(fd_);
  }

  SourceStatus Read(std::string& out, int timeoutMs) override {
    pollfd p{fd_, POLLIN, 0};
    timespec t = Millis(timeoutMs < 0 ? 0 : timeoutMs);
    int ready = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &t, &mask_);
    if (ready < 0 && errno == EINTR) return SourceStatus::kInterrupted;
    if (ready < 0) return Failed(errno);
    if (ready == 0) return SourceStatus::kTimeout;
    ssize_t n = ReadOnce(fd_, out);
    if (n < 0) return Failed(errno);
    return n == 0 ? SourceStatus::kEnd : SourceStatus::kData;
  }

  std::string TakeMessage() override { return std::move(message_); }

 private:
  SourceStatus Failed(int error) {
    message_ = "cannot read " + name_ + ": " + std::strerror(error);
    return SourceStatus::kError;
  }

  int fd_;
  bool owned_;
  std::string name_;
  sigset_t mask_;
  std::string message_;
};

class Follow final : public ByteSource {
 public:
  Follow(int fd, std::string path, const sigset_t& mask) : fd_(fd), path_(std::move(path)), mask_(mask) {
    struct stat st {};
    if (fstat(fd_, &st) == 0) Remember(st);
  }
  ~Follow() override { close(fd_); }

  SourceStatus Read(std::string& out, int timeoutMs) override {
    const int64_t start = console::NowMs();
    for (;;) {
      ssize_t n = ReadOnce(fd_, out);
      if (n < 0) {
        message_ = "cannot read " + path_ + ": " + std::strerror(errno);
        return SourceStatus::kError;
      }
      if (n > 0) return SourceStatus::kData;
      if (Reopened()) continue;
      int wait = kFollowPollMs;
      if (timeoutMs >= 0) {
        const int64_t spent = console::NowMs() - start;
        if (spent >= timeoutMs) return SourceStatus::kTimeout;
        if (timeoutMs - spent < wait) wait = static_cast<int>(timeoutMs - spent);
      }
      timespec t = Millis(wait);
      if (ppoll(nullptr, 0, &t, &mask_) < 0 && errno == EINTR) return SourceStatus::kInterrupted;
    }
  }

  std::string TakeMessage() override { return std::move(message_); }

 private:
  void Remember(const struct stat& st) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }

  // At the end of what was written: starts again when the file was cut short or the name was given to
  // another file. True when there may be more to read.
  bool Reopened() {
    struct stat st {};
    off_t at = lseek(fd_, 0, SEEK_CUR);
    if (fstat(fd_, &st) == 0 && at > st.st_size) {
      lseek(fd_, 0, SEEK_SET);
      message_ = path_ + " was cut short: reading it again from its start";
      return true;
    }
    if (stat(path_.c_str(), &st) != 0 || (st.st_dev == dev_ && st.st_ino == ino_)) return false;
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // gone again: go on with the old file
    close(fd_);
    fd_ = fd;
    if (fstat(fd_, &st) == 0) Remember(st);
    message_ = path_ + " is a new file: reading it from its start";
    return true;
  }

  int fd_;
  std::string path_;
  sigset_t mask_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::string message_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenStream(const std::string& name, const sigset_t& waitMask, std::string& error) {
  if (name.empty() || name == "-")
    return std::make_unique<Stream>(STDIN_FILENO, Descriptor::kBorrowed, "standard input", waitMask);
  struct stat st {};
  bool fifo = stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  // Held open for writing too, a FIFO never reads as ended when a writer closes it, and opening it does not
  // wait for the first writer.
  int fd = open(name.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<Stream>(fd, Descriptor::kOwned, name, waitMask);
}

std::unique_ptr<ByteSource> OpenFollow(const std::string& path, bool fromStart, const sigset_t& waitMask,
                                       std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    close(fd);
    error = "cannot follow " + path + ": not a regular file";
    return nullptr;
  }
  if (fd < 0 || (!fromStart && lseek(fd, 0, SEEK_END) < 0)) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  return std::make_unique<Follow>(fd, path, waitMask);
}

}  // namespace preview
