// The working screen: frame, status line, ruler, and the text window drawn from the document.
#pragma once

#include <cstdint>
#include <string>

#include "tarvex/core/program.h"

namespace tarvex {

// The text window: its last row, and its width (columns 2 to 79, inside the frame).
inline constexpr int kLastWindowRow = 22;
inline constexpr int kWindowWidth = 78;

// The frame, status line and ruler, without document text.
void DrawScreen(Program& p);
// Column and line numbers on row 1 and the name of the code under the cursor on row 2.
void ShowStatus(Program& p);
// Screen rows top to bottom, columns left to right, from the document, in the current colours.
void RepaintRegion(Program& p, int top, int bottom, int left, int right);
// What RefreshLine repaints when the view has not moved: the cursor row alone, or the whole window and ruler.
enum class Repaint : uint8_t { CursorRow, Window };
// After an edit or a move: scrolls the view in steps of 50 when the cursor left it, then repaints what
// `repaint` says, or the whole window and ruler when the view moved.
void RefreshLine(Program& p, Repaint repaint);
// Whether RefreshWindow draws the ruler row as well, or leaves it as it is.
enum class RulerRow : uint8_t { Keep, Draw };
// The whole text window, and the ruler row as `ruler` says.
void RefreshWindow(Program& p, RulerRow ruler);
// " Insert   " or " Overtype " on row 1.
void ShowInsertWord(Program& p);
// The part of the ruler shown on row 24: up to 78 characters from viewLeft.
std::string RulerView(const Program& p);

}  // namespace tarvex
