// Ctrl-Z and Ctrl-Y: the last change to the document taken back, and done again.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Nothing in Line mode; a tone when there is nothing to take back or do again.
void UndoKey(Program& p);
void RedoKey(Program& p);

}  // namespace tarvex
