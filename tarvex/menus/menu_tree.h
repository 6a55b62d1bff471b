// The menu tree reached with ESC: Main, its pull-down menus and their third-level menus.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// ESC while editing: returns when all menus have closed (or the program is to end).
void MainMenu(Program& p);
// The Mode menu of the Options menu.
void ModeMenu(Program& p);

}  // namespace tarvex
