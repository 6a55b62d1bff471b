// The menu tree as the main screen sees it: built once at start-up, run on ESC.
#pragma once

#include <cstdint>

#include "tarvex3/frontend.h"

namespace tarvex3 {

// Builds the menus with the colours now in force.
void BuildMenus(FrontEnd& fe);

// Runs the menu tree and returns the command code chosen, 0 when the user left the main menu with ESC.
// The five options are changed in place; blockMarked makes the File entries that act on a text say "block".
uint16_t MenuCommand(FrontEnd& fe, bool blockMarked, bool& wordWrap, bool& autoIndent, bool& effectsOption,
                     bool& justification, bool& autoSave);

}  // namespace tarvex3
