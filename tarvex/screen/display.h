// Writing on the screen in the current colours.
#pragma once

#include <string>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

void SetColours(Program& p, Colours pair);
void Write(Program& p, int row, int col, std::string_view text);
void HideCursor(Program& p);
void ShowCursorAt(Program& p, int row, int col);
void ClearScreen(Program& p);  // every cell blank in the current colours
// A number right-aligned in a field of `width`; one that does not fit shows as asterisks.
std::string RightAligned(int value, int width);

}  // namespace tarvex
