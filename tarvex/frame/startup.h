// Start-up and the main loop of tarvex.
#pragma once

#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// What the main loop does with an index or length error (a std::logic_error such as std::out_of_range)
// that escapes a command. Such an error is always a fault of the program, never of the user's data.
enum class IndexErrors {
  // The general trap reports it as failure 201 and editing goes on with the document intact: what users
  // get, so that the document can still be saved.
  Trapped,
  // Nothing in the program catches it. The tests run this way: with no handler above it, the error ends
  // the run where it was thrown, with the whole stack still there to be printed (see the tests' main).
  Fatal,
};

// Everything from the command tail to the working screen: settings, configuration, banner, document.
void Startup(Program& p, std::string_view commandTail);
// One turn of the main loop: padding, status, cursor, one key and its command. Failures that no command
// handles reach the general trap here; index and length errors as `indexErrors` says. Never inlined, so
// that a stack printed from inside a command always shows the turn it ran in.
[[gnu::noinline]] void MainLoopStep(Program& p, IndexErrors indexErrors = IndexErrors::Trapped);
// Turns of the main loop until the quit dialogue ends the program.
void MainLoop(Program& p, IndexErrors indexErrors = IndexErrors::Trapped);

}  // namespace tarvex
