#include "tarvex/frame/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "console/platform/files.h"
#include "console/pure/visible_bytes.h"
#include "tarvex/core/changes.h"
#include "tarvex/menus/file_commands.h"

namespace tarvex {

namespace {

// The recovery file of a document without a name, in the current directory.
constexpr std::string_view kUnnamedBase = "TARVEX";
constexpr std::string_view kRecoverySuffix = ".SAV";
// Numbered names tried beside one base before the next place is tried.
constexpr int kLastNumber = 999;
// Where the recovery file goes last when $TMPDIR is not set.
constexpr std::string_view kSystemTemporaryDirectory = "/tmp";

// `file` in the directory `dir`.
std::string InDirectory(const std::string& dir, const std::string& file) {
  return dir + (dir.back() == '/' ? "" : "/") + file;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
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
  return DocumentBytes(LinesThatCount(p), EffectCodes::Kept, p.session.form);
}

std::string RecoveryName(std::string_view base, int attempt) {
  std::string name = std::string(base) + std::string(kRecoverySuffix);
  if (attempt > 0) {
    name += '.';
    name += std::to_string(attempt);
  }
  return name;
}

std::vector<std::string> RecoveryBases(const std::string& storedName, const std::string& home,
                                       const std::string& temporary) {
  std::string beside = storedName.empty() ? std::string(kUnnamedBase) : console::ResolvePath(storedName);
  const size_t slash = beside.rfind('/');
  std::string file = slash == std::string::npos ? beside : beside.substr(slash + 1);
  if (file.empty()) {
    // A name that ends in a separator names no file: the recovery file goes into that directory.
    file = kUnnamedBase;
    beside += file;
  }
  std::vector<std::string> bases{beside};
  for (const std::string& dir : {home, temporary}) {
    if (dir.empty()) continue;
    std::string base = InDirectory(dir, file);
    if (std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(std::move(base));
  }
  return bases;
}

std::string RecoveryTemporaryDirectory(const console::Environment& env) {
  const std::string dir = env.GetOr("TMPDIR", "");
  return dir.empty() ? std::string(kSystemTemporaryDirectory) : dir;
}

RecoveryOutcome SaveForRecovery(const Program& p) {
  RecoveryOutcome outcome;
  if (!DocumentModified(p)) return outcome;
  outcome.needed = true;
  const LineRange lines = LinesThatCount(p);
  const console::FileContent content = [&p, &lines](console::ByteSink& out) {
    PutDocumentLines(out, lines, EffectCodes::Kept, p.session.form);  // in the form Save text would write
  };
  const std::string temporary = RecoveryTemporaryDirectory(p.env);
  const std::vector<std::string> bases = RecoveryBases(p.session.storedName, p.env.GetOr("HOME", ""), temporary);
  const std::string temporaryDir = DirectoryOf(InDirectory(temporary, std::string(kUnnamedBase)));  // as in bases
  for (size_t place = 0; place < bases.size(); ++place) {
    const std::string& base = bases[place];
    // Written once for the place; only a name that is taken is worth another number, any other error is
    // the place's.
    console::WholeNewFile file(RecoveryName(base, 0), content, 0600);
    outcome.error = file.error();
    for (int attempt = 0; outcome.error == 0 && attempt <= kLastNumber; ++attempt) {
      const std::string name = RecoveryName(base, attempt);
      const int err = file.Publish(name);
      if (err == 0) {
        outcome.path = Absolute(name);
        outcome.temporary = place > 0 && DirectoryOf(base) == temporaryDir;
        return outcome;
      }
      if (err != EEXIST) outcome.error = err;
    }
    if (outcome.error == 0) outcome.error = EEXIST;  // every number taken
  }
  return outcome;
}

std::string RecoveryMessage(const RecoveryOutcome& outcome) {
  if (!outcome.needed) return {};
  if (!outcome.path.empty()) {
    std::string line = "tarvex: the unsaved changes were written to " + console::VisibleBytes(outcome.path);
    // Neither the document's directory nor the home directory took it, and this one may be emptied.
    if (outcome.temporary) line += " (a temporary directory: move the file elsewhere)";
    return line;
  }
  return std::string("tarvex: the unsaved changes could not be written anywhere: ") + std::strerror(outcome.error);
}

}  // namespace tarvex
