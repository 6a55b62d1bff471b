// The name-and-version box, the key help box and the quit dialogue.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

void VersionBox(Program& p);
void KeyHelpBox(Program& p);
// Asks whether to save (or, in Line mode, whether to quit); sets session.quit when the program is to end,
// with the screen cleared in 7 on 0 and "Tarvex V2.3a" on its first line.
void QuitDialogue(Program& p);

}  // namespace tarvex
