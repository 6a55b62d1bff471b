/*
 * Starts a child through a spawn attribute object carrying its signal mask, signal defaults and,
 * on request, process group; the child gets this process's environment.
 */
#include "console/platform/spawn.h"

#include <signal.h>

extern char** environ;

namespace console {

int SpawnWithDefaultSignals(pid_t* pid, const char* path, ProgramPath programPath,
                            const posix_spawn_file_actions_t* actions, char* const argv[], ProcessGroup group) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An exec resets caught signals by itself but leaves ignored ones ignored, hence this set.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (group == ProcessGroup::Own) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  // An attribute set above takes effect only if its flag is passed here.
  posix_spawnattr_setflags(&attr, flags);
  // The error is the return value, not errno, so the cleanup below cannot overwrite it.
  const int rc = programPath == ProgramPath::Searched ? posix_spawnp(pid, path, actions, &attr, argv, environ)
                                                      : posix_spawn(pid, path, actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

}  // namespace console
