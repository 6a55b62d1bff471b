// Ins: insert and overtype.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Switches between insert and overtype; the word on row 1 follows, the cursor shape follows on the next key.
void ToggleInsert(Program& p);

}  // namespace tarvex
