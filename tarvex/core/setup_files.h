// Where VARN.CFG and VARN.MAC are found.
#pragma once

#include <string>

#include "console/platform/environment.h"
#include "tarvex/core/program.h"

namespace tarvex {

// The prefix of VARN.CFG and VARN.MAC: the value of VARN when it is set, even empty, used as it is (no
// separator is added). Unset: the user's configuration directory when VARN.CFG is there, else the installed
// configuration of the default printer when it is there, else "" (the current directory).
std::string SetupPrefix(const console::Environment& env);

// Sets the prefix and, from it, the configuration path read at start-up.
void FindSetupFiles(Program& p);

}  // namespace tarvex
