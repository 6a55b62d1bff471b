#include "tarvex/editing/blocks.h"

namespace tarvex {

void MarkBlock(Program&) {}
void PasteKey(Program&) {}

}  // namespace tarvex
