// The command interpreter: which one, and running a program with the terminal handed over.
#pragma once

#include <functional>
#include <string>

#include "console/platform/environment.h"

namespace console {

// $COMSPEC, else $SHELL, else /bin/sh (an empty value counts as unset).
std::string CommandInterpreter(const Environment& env);

// What RunProgramInForeground returns when the wait was given up.
inline constexpr int kWaitGivenUp = -2;

// Runs `program` with no arguments, in the foreground, with the standard streams of this process, and
// waits for it. Returns its exit status, 128 + signal when it was killed, or -1 when it could not start.
// The caller has handed the terminal over (cooked mode) before. Each time `wakeFd` (when not -1) becomes
// readable meanwhile, `giveUp` is asked (it must drain `wakeFd`); when it says so, the program is sent
// SIGHUP, as on a hang-up of its terminal, and kWaitGivenUp is returned without waiting for it.
int RunProgramInForeground(const std::string& program, int wakeFd = -1, const std::function<bool()>& giveUp = {});

}  // namespace console
