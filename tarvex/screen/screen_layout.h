// The working screen: frame, status line, ruler, and the text window drawn from the document.
#pragma once

#include <string>

#include "tarvex/core/program.h"

namespace tarvex {

inline constexpr int kLastWindowRow = 22;

// The frame, status line and ruler, without document text.
void DrawScreen(Program& p);
// Column and line numbers on row 1 and the name of the code under the cursor on row 2.
void ShowStatus(Program& p);
// Screen rows top to bottom, columns left to right, from the document, in the current colours.
void RepaintRegion(Program& p, int top, int bottom, int left, int right);
// After an edit or a move: scrolls the view in steps of 50 when the cursor left it, then repaints the
// cursor row, or the whole window and ruler when `full` or the view moved.
void RefreshLine(Program& p, bool full);
// The whole text window, and with `withRuler` the ruler row.
void RefreshWindow(Program& p, bool withRuler);
// " Insert   " or " Overtype " on row 1.
void ShowInsertWord(Program& p);
// The part of the ruler shown on row 24: up to 78 characters from viewLeft.
std::string RulerView(const Program& p);

}  // namespace tarvex
