// Keeping a changed document when the program is ended from outside (a signal, the terminal gone): the
// recovery file it is written to. What counts as changed is core/changes.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvex/core/program.h"

namespace tarvex {

// The bytes Save text would write for the document whose changes count.
std::string RecoveryBytes(const Program& p);

// The recovery file for attempt n (0, 1, 2, ...) beside `base`: base.SAV, base.SAV.1, base.SAV.2, ...
std::string RecoveryName(std::string_view base, int attempt);

// Where the recovery file may go, in order: beside the document's file (its name resolved as a document's
// name is), or TARVEX in the current directory for a document without one; then the same name in `home`
// (none when `home` is empty), and last in `temporary` (none when empty). A directory is tried once.
std::vector<std::string> RecoveryBases(const std::string& storedName, const std::string& home,
                                       const std::string& temporary);

// The temporary directory the recovery file may go to last: $TMPDIR, else /tmp.
std::string RecoveryTemporaryDirectory(const console::Environment& env);

struct RecoveryOutcome {
  bool needed = false;     // the document had changes
  std::string path;        // the file that holds them; empty when no place could take them
  bool temporary = false;  // `path` is in the temporary directory (neither beside the file nor at home)
  int error = 0;           // when `path` is empty: the errno of the last place tried
};

// Writes a changed document to a new recovery file, never over an existing one and never seen half written:
// the file is written and synced under a temporary name and then given the first name of RecoveryName that
// does not exist yet, beside each base of RecoveryBases in turn until one takes it. Nothing is written for
// an unchanged document.
RecoveryOutcome SaveForRecovery(const Program& p);

// The line for standard error, with control bytes in a visible form: where the changes went, or that they
// could not be kept; empty when nothing was needed.
std::string RecoveryMessage(const RecoveryOutcome& outcome);

}  // namespace tarvex
