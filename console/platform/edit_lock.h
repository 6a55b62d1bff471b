// Lock files that tell other programs a file is being edited. A lock is a small file beside the edited one
// holding one line, "USER@HOST PID"; it is created whole or not at all, and removed by the program that made it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace console {

// Who holds a lock.
struct LockOwner {
  std::string user;
  std::string host;
  pid_t pid = 0;
  bool operator==(const LockOwner&) const = default;
};

// This process: the name of its user (the user id when it has none), the host name, the process id.
LockOwner ThisProcess();

// The one line of a lock file, and back; nullopt for text that is no lock line.
std::string LockLine(const LockOwner& owner);
std::optional<LockOwner> ParseLockLine(std::string_view text);

// The lock file of the file `name` names: "." + its name + `suffix`, in its directory, both as they are on disk
// (the name resolved as ResolvePath does, symbolic links followed), so that every name of one file gives one
// lock. A new name gets the lock it will have once it exists. Empty when there can be none: its directory is not
// there, or the name is neither a regular file nor a new one.
std::string LockPathFor(std::string_view name, std::string_view suffix);

// A lock this process made.
struct HeldLock {
  std::string path;  // empty: none
  dev_t device = 0;
  ino_t inode = 0;
  std::string line;  // what it holds
};

enum class LockState {
  Taken,        // the lock is made; `lock` holds it
  HeldByOther,  // another program holds it; `holder` says who, when the lock could be read
  None,         // no lock can be made there (a directory that cannot be written, a full disk, ...)
};

struct LockAttempt {
  LockState state = LockState::None;
  HeldLock lock;
  std::optional<LockOwner> holder;
};

// Makes the lock at `path` for `self`. A lock already there is taken over when its holder is gone: a process of
// this host that no longer runs, or the pid of `self` (the lock of an ended process whose pid has come round
// again: the caller asks only for a lock it does not hold), or a file that holds no lock line. A lock from
// another host counts as held, since whether its process runs cannot be told from here.
LockAttempt TakeLock(const std::string& path, const LockOwner& self);

// Removes the lock when the file at its path is still the one made, holding the line it was made with (a lock
// another program has put in its place stays), and empties `lock`.
void ReleaseLock(HeldLock& lock);

}  // namespace console
