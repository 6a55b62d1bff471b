// Blocks: marked with F3, removed or copied, pasted with Shift-F3.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// F3: the first press marks the begin ("Block On"), the second the end, then the Remove/Copy menu.
void MarkBlock(Program& p);
// Shift-F3: pastes the held block at the cursor; nothing when no block is held.
void PasteKey(Program& p);

}  // namespace tarvex
