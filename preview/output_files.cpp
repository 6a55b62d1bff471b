/*
 * Replaces output files through temporaries: WriteFiles has WriteTemporary write and sync every
 * file, and only then renames them in the same order.
 */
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
  // For a name directly under the root, the part before the slash is empty, so "/" is returned
  // instead.
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string Base(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Writes `bytes` to a new temporary file beside `name`; returns its path, or empty with `error` set.
std::string WriteTemporary(const std::string& name, const std::string& bytes, std::string& error) {
  // The temporary shares the target's directory because rename works only within one file system.
  std::string path = Directory(name) + "/." + Base(name) + ".XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) {
    error = "cannot write " + name + ": " + std::strerror(errno);
    return {};
  }
  // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
  // as 0600; a mask of 022 makes it 0644.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok) ok = fsync(fd) == 0;
  // Saved because close and unlink may overwrite errno.
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(path.c_str());
    // A write that returns 0 need not set errno, hence the fallback to EIO.
    error = "cannot write " + name + ": " + std::strerror(saved ? saved : EIO);
    return {};
  }
  return path;
}

}  // namespace

std::string WriteFiles(const std::vector<OutputFile>& files) {
  std::vector<std::string> temporaries;
  std::string error;
  for (const OutputFile& f : files) {
    std::string path = WriteTemporary(f.name, f.bytes, error);
    if (path.empty()) break;
    temporaries.push_back(std::move(path));
  }
  for (size_t i = 0; error.empty() && i < temporaries.size(); ++i)
    if (rename(temporaries[i].c_str(), files[i].name.c_str()) != 0) {
      error = "cannot write " + files[i].name + ": " + std::strerror(errno);
      // Temporaries before i already carry their final names; those from i on still exist and are
      // removed.
      for (size_t j = i; j < temporaries.size(); ++j) unlink(temporaries[j].c_str());
      return error;
    }
  if (!error.empty())
    for (const std::string& t : temporaries) unlink(t.c_str());
  return error;
}

}  // namespace preview
