// Starting a child process with the signal state a fresh program expects.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstdint>

namespace console {

// The program's path as it is given, or a bare name looked up in PATH (posix_spawnp).
enum class ProgramPath : uint8_t { AsGiven, Searched };
// The child's process group: this process's, or a new one it leads (its id is the child's pid).
enum class ProcessGroup : uint8_t { Inherited, Own };

// posix_spawn (or posix_spawnp for a searched path) with an empty signal mask and SIGINT, SIGQUIT and
// SIGPIPE at their defaults, whatever this process ignores or blocks. `actions` may be null. A child in a
// process group of its own can be ended with everything it started. Returns 0 or the error number of the
// failed start.
int SpawnWithDefaultSignals(pid_t* pid, const char* path, ProgramPath programPath,
                            const posix_spawn_file_actions_t* actions, char* const argv[],
                            ProcessGroup group = ProcessGroup::Inherited);

}  // namespace console
