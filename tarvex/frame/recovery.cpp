#include "tarvex/frame/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "console/files.h"
#include "tarvex/menus/file_commands.h"

namespace tarvex {

namespace {

// The recovery file of a document without a name, in the current directory.
constexpr std::string_view kUnnamedBase = "TARVEX";
constexpr std::string_view kRecoverySuffix = ".SAV";
// Numbered names tried beside one base before the next place is tried.
constexpr int kLastNumber = 999;

struct LineSpan {
  const std::string* first = nullptr;
  size_t count = 0;
};

// Line mode keeps the document set aside; its typewriter lines are printed already. Before the document is
// allocated there is nothing.
LineSpan DocumentThatCounts(const Program& p) {
  if (p.modes.mode == kLineMode) {
    if (!p.session.savedDocument) return {};
    const SavedDocument& saved = *p.session.savedDocument;
    return {saved.lines.data(), std::min(saved.lines.size(), static_cast<size_t>(std::max(saved.count, 0)))};
  }
  const Document& doc = p.doc;
  if (doc.lines.size() < 2) return {};
  return {doc.lines.data() + 1, std::min(doc.lines.size() - 1, static_cast<size_t>(std::max(doc.lineCount, 0)))};
}

// Creates `name` (it must not exist) with the bytes, synced to the disk with its directory entry. Returns 0 or
// the errno; a file that could not be written whole is removed again.
int WriteNewFile(const std::string& name, std::string_view bytes) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return errno;
  int err = 0;
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      err = n < 0 ? errno : EIO;
      break;
    }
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

std::vector<std::string> ComparableLines(const Program& p) {
  const LineSpan span = DocumentThatCounts(p);
  std::vector<std::string> lines;
  lines.reserve(span.count);
  for (size_t i = 0; i < span.count; ++i) {
    const std::string& line = span.first[i];
    const size_t end = line.find_last_not_of(' ');
    lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void NoteDocumentStored(Program& p, const std::string& name) {
  p.session.storedLines = ComparableLines(p);
  p.session.storedName = name;
}

bool DocumentModified(const Program& p) { return ComparableLines(p) != p.session.storedLines; }

std::string RecoveryBytes(const Program& p) {
  const LineSpan span = DocumentThatCounts(p);
  Document copy;
  copy.lines.reserve(span.count + 1);
  copy.lines.emplace_back();
  copy.lines.insert(copy.lines.end(), span.first, span.first + span.count);
  copy.lineCount = static_cast<int>(span.count);
  copy.capacity = copy.lineCount;
  return DocumentFileBytes(copy, false);
}

std::string RecoveryName(std::string_view base, int attempt) {
  std::string name = std::string(base) + std::string(kRecoverySuffix);
  if (attempt > 0) name += "." + std::to_string(attempt);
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
  const std::string bytes = RecoveryBytes(p);
  for (const std::string& base : RecoveryBases(p.session.storedName, p.env.GetOr("HOME", ""))) {
    for (int attempt = 0; attempt <= kLastNumber; ++attempt) {
      const std::string name = RecoveryName(base, attempt);
      const int err = WriteNewFile(name, bytes);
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
