// The lock file beside the document's file: while this program has the file open, another program (a second
// run of tarvex, here or on another host sharing the directory) is told so before it opens it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// The lock of DOC.TXT is .DOC.TXT.tvlock beside it.
inline constexpr std::string_view kLockSuffix = ".tvlock";

// What MoveDocumentLock does when another running program holds the lock: asks first, or goes on.
enum class WhenHeld : uint8_t { Proceed, Ask };
// Before the document is loaded from `name` (WhenHeld::Ask) or after it was saved there: the lock moves to that
// file, and the lock of the file the document leaves is removed. When another running program holds the lock
// and `whenHeld` is Ask, the question comes first: N or ESC keep everything as it was (false). Y, or a lock held
// at a save, leave the other program's lock alone and this program holds none; where no lock can be written (a
// directory that cannot be written) the file is open without one, without a word.
bool MoveDocumentLock(Program& p, const std::string& name, WhenHeld whenHeld);

// Removes this program's lock, if it holds one: at the end of the program, however it ends.
void ReleaseDocumentLock(Program& p);

}  // namespace tarvex
