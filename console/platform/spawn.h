// Starting a child process with the signal state a fresh program expects.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace console {

// posix_spawn (or posix_spawnp with `searchPath`) with an empty signal mask and SIGINT, SIGQUIT and
// SIGPIPE at their defaults, whatever this process ignores or blocks. `actions` may be null. With
// `ownProcessGroup` the child leads a new process group (its id is the child's pid), so that it can be ended
// with everything it started. Returns 0 or the error number of the failed start.
int SpawnWithDefaultSignals(pid_t* pid, const char* path, bool searchPath, const posix_spawn_file_actions_t* actions,
                            char* const argv[], bool ownProcessGroup = false);

}  // namespace console
