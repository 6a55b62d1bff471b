#include "tarvex/frame/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "console/files.h"
#include "tarvex/core/changes.h"
#include "tarvex/menus/file_commands.h"

namespace tarvex {

namespace {

// The recovery file of a document without a name, in the current directory.
constexpr std::string_view kUnnamedBase = "TARVEX";
constexpr std::string_view kRecoverySuffix = ".SAV";
// Numbered names tried beside one base before the next place is tried.
constexpr int kLastNumber = 999;

// Takes the bytes into a string.
class StringSink final : public console::ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void Put(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

// Creates `name` (it must not exist) with the file form of `lines`, synced to the disk with its directory entry.
// Returns 0 or the errno; a file that could not be written whole is removed again.
int WriteNewFile(const std::string& name, const LineRange& lines, const FileForm& form) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return errno;
  int err = 0;
  try {
    console::FileWriter out(fd, 0);
    PutDocumentLines(out, lines, false, form);
    err = out.Finish();
  } catch (const std::bad_alloc&) {
    err = ENOMEM;
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    unlink(name.c_str());
    return err;
  }
  const size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

std::string Absolute(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return name;
  std::string dir(cwd);
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

}  // namespace

std::string RecoveryBytes(const Program& p) {
  std::string bytes;
  StringSink out(bytes);
  PutDocumentLines(out, LinesThatCount(p), false, p.session.form);
  return bytes;
}

std::string RecoveryName(std::string_view base, int attempt) {
  std::string name = std::string(base) + std::string(kRecoverySuffix);
  if (attempt > 0) {
    name += '.';
    name += std::to_string(attempt);
  }
  return name;
}

std::vector<std::string> RecoveryBases(const std::string& storedName, const std::string& home) {
  std::string beside = storedName.empty() ? std::string(kUnnamedBase) : console::ResolvePath(storedName);
  const size_t slash = beside.rfind('/');
  std::string file = slash == std::string::npos ? beside : beside.substr(slash + 1);
  if (file.empty()) {
    // A name that ends in a separator names no file: the recovery file goes into that directory.
    file = kUnnamedBase;
    beside += file;
  }
  std::vector<std::string> bases{beside};
  if (!home.empty()) bases.push_back(home + (home.back() == '/' ? "" : "/") + file);
  return bases;
}

RecoveryOutcome SaveForRecovery(const Program& p) {
  RecoveryOutcome outcome;
  if (!DocumentModified(p)) return outcome;
  outcome.needed = true;
  const LineRange lines = LinesThatCount(p);
  for (const std::string& base : RecoveryBases(p.session.storedName, p.env.GetOr("HOME", ""))) {
    for (int attempt = 0; attempt <= kLastNumber; ++attempt) {
      const std::string name = RecoveryName(base, attempt);
      const int err = WriteNewFile(name, lines, p.session.form);
      if (err == 0) {
        outcome.path = Absolute(name);
        outcome.error = 0;
        return outcome;
      }
      outcome.error = err;
      // Only a name that is taken is worth a number; any other error is the place's.
      if (err != EEXIST) break;
    }
  }
  return outcome;
}

std::string RecoveryMessage(const RecoveryOutcome& outcome) {
  if (!outcome.needed) return {};
  if (!outcome.path.empty()) return "tarvex: the unsaved changes were written to " + outcome.path;
  return std::string("tarvex: the unsaved changes could not be written anywhere: ") + std::strerror(outcome.error);
}

}  // namespace tarvex
