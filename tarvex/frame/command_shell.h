// Shift-F2: the command interpreter, with the screen restored afterwards.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Runs $COMSPEC (else $SHELL, else /bin/sh) interactively; afterwards the working screen is drawn again.
// An interpreter that cannot be started is a failure (file not found) for the general trap.
void CommandShell(Program& p);

}  // namespace tarvex
