// Runs one start of tarvex from its plan, headless, in a directory of its own, and watches it.
#pragma once

#include <string>

#include "tests/soak/session_plan.h"

namespace tarvex_soak {

struct SessionResult {
  int keysRead = 0;       // by the program, the key that answers the banner included
  int turns = 0;          // of the main loop; the other keys were read inside menus, dialogues and boxes
  bool quit = false;      // the Quit dialogue ended the program
  std::string broken;     // the first invariant found broken, described; empty when none was
  int brokenAfter = 0;    // keys read when it was found
};

// The program finds the plan's files in its current directory (VARN is "./"), its printers are files there
// too, and the invariants are checked each time the main loop waits for a key; checking stops at the first
// broken one. Calls NoteKeyRead for every key.
SessionResult RunSession(const SessionPlan& plan);

}  // namespace tarvex_soak
