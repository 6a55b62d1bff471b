// Operations the editing commands share: the current line, a new line after it, deleting a code.
#pragma once

#include <string>

#include "tarvex/core/program.h"

namespace tarvex {

std::string& CurrentLine(Program& p);
// An empty line after the current line, which becomes current; the cursor row follows down to row 22.
// False (with "Document full" shown) when the document has no room.
bool NewLineAfter(Program& p);
// The code at the cursor (dir +1: its opening marker at cursorPos; dir -1: the code that ends just before
// cursorPos) is deleted after "Delete <name> Y/N >" is answered with Y; of an open code only its marker.
void DeleteEffectCode(Program& p, int dir);
// The cursor on line 1 at the left margin, on the window's first row (a document just emptied or loaded).
void CursorToDocumentStart(Program& p);
// Left margin - 1 blanks: how every new line starts.
std::string MarginBlanks(const Program& p);

}  // namespace tarvex
