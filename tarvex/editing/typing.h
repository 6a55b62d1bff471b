// Typing, the line-end and delete keys, and the output of a finished line in Line mode.
#pragma once

#include <cstdint>
#include <string>

#include "tarvex/core/program.h"

namespace tarvex {

void TypeCharacter(Program& p, uint16_t code);  // a character at the cursor, with word wrap
void TabKey(Program& p);                        // blanks to the next tab stop of the ruler
void EnterKey(Program& p);                      // Line mode: print at the end; else split the line
void BackspaceKey(Program& p);
void DeleteKey(Program& p);
void DeleteToEndOfLine(Program& p);  // F1
void DeleteLine(Program& p);         // Shift-F1
void DeleteDocument(Program& p);     // Alt-F1, after a question
// Line mode: the typed line (or its part up to the break) goes to the printer and scrolls up.
void PrintTypedLine(Program& p);

}  // namespace tarvex
