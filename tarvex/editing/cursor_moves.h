// The cursor keys: along the line, by words, by lines and pages.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

void CursorLeft(Program& p);     // Left; onto a code keeps the column; at the margin to the previous line's end
void CursorRight(Program& p);    // Right; off a code keeps the column; at the end to the next line's margin
void CursorHome(Program& p);     // to the left margin
void CursorEnd(Program& p);      // to the end of the line
void WordLeft(Program& p);       // Ctrl-Left: the last character of the previous word
void WordRight(Program& p);      // Ctrl-Right: the first character of the next word
void LineUp(Program& p);         // Up
void LineDown(Program& p);       // Down
void PageUp(Program& p);         // PgUp
void PageDown(Program& p);       // PgDn
void TopOfText(Program& p);      // Ctrl-PgUp
void BottomOfText(Program& p);   // Ctrl-PgDn

}  // namespace tarvex
