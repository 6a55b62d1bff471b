// Starting a child process with the signal state a fresh program expects.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace console {

// posix_spawn (or posix_spawnp with `searchPath`) with an empty signal mask and SIGINT, SIGQUIT and
// SIGPIPE at their defaults, whatever this process ignores or blocks. `actions` may be null. Returns 0 or
// the error number of the failed start.
int SpawnWithDefaultSignals(pid_t* pid, const char* path, bool searchPath, const posix_spawn_file_actions_t* actions,
                            char* const argv[]);

}  // namespace console
