// Start-up and the main loop of tarvex.
#pragma once

#include <string_view>

#include "tarvex/frame/program.h"

namespace tarvex {

// Everything from the command tail to the working screen: settings, configuration, banner, document.
void Startup(Program& p, std::string_view commandTail);
// One turn of the main loop: padding, status, cursor, one key and its command. Failures that no command
// handles reach the general trap here.
void MainLoopStep(Program& p);
// Turns of the main loop until the quit dialogue ends the program.
void MainLoop(Program& p);

}  // namespace tarvex
