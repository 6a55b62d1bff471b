#include "preview/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace preview {
namespace {

std::string Directory(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string Base(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

TemporaryFile::~TemporaryFile() { Abandon(); }

std::string TemporaryFile::Failure(int error) const {
  return "cannot write " + name_ + ": " + std::strerror(error ? error : EIO);
}

std::string TemporaryFile::Open(const std::string& name) {
  Abandon();
  name_ = name;
  std::string path = Directory(name) + "/." + Base(name) + ".XXXXXX";
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    int saved = errno;
    close(fd);
    unlink(path.c_str());
    return Failure(saved);
  }
  fd_ = fd;
  path_ = std::move(path);
  error_ = 0;
  return {};
}

bool TemporaryFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_) return false;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string TemporaryFile::WriteError() const { return error_ ? Failure(error_) : std::string(); }

std::string TemporaryFile::Close() {
  if (fd_ < 0) return path_.empty() ? Failure(EBADF) : std::string();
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
  path_.clear();
  return {};
}

void TemporaryFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!path_.empty()) unlink(path_.c_str());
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
