#include "tarvex/editing/cursor_moves.h"

namespace tarvex {

void CursorLeft(Program&) {}
void CursorRight(Program&) {}
void CursorHome(Program&) {}
void CursorEnd(Program&) {}
void WordLeft(Program&) {}
void WordRight(Program&) {}
void LineUp(Program&) {}
void LineDown(Program&) {}
void PageUp(Program&) {}
void PageDown(Program&) {}
void TopOfText(Program&) {}
void BottomOfText(Program&) {}

}  // namespace tarvex
