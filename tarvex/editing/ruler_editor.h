// The tabs and margins ruler editor of the Options menu.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Edits the ruler on row 24: margins, tab stops and bell positions.
void RulerEditor(Program& p);
// The ruler editor's help box (F1).
void RulerHelp(Program& p);

}  // namespace tarvex
