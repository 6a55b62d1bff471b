// The command interpreter: which one, and running a program with the terminal handed over.
#pragma once

#include <string>

#include "console/environment.h"

namespace console {

// $COMSPEC, else $SHELL, else /bin/sh (an empty value counts as unset).
std::string CommandInterpreter(const Environment& env);

// Runs `program` with no arguments, in the foreground, with the standard streams of this process, and
// waits for it. Returns its exit status, 128 + signal when it was killed, or -1 when it could not start.
// The caller has handed the terminal over (cooked mode) before.
int RunProgramInForeground(const std::string& program);

}  // namespace console
