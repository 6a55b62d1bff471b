// The three operating modes and the change between them.
#pragma once

#include <array>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

struct ModeRow {
  int windowTop;
  int windowRows;
  int frameTop;
  int startLine;    // current line when the mode starts
  int startRow;     // cursor row when the mode starts
  int startCount;   // line count when the mode starts
  std::string_view banner;  // the start-up message for the mode
};

// Indexed by mode - 1: Line, File, Screen.
inline constexpr std::array<ModeRow, 3> kModeTable = {{
    {16, 7, 15, 7, 22, 7, "*** Operating in Line Mode ***"},
    {16, 7, 15, 1, 16, 1, "*** Operating in File Mode ***"},
    {4, 19, 3, 1, 4, 1, "*** Operating in Screen Mode ***"},
}};

inline constexpr int kTypewriterLines = 7;

const ModeRow& ModeRowOf(int mode);
// Sets the mode with its window, current line, cursor row and line count.
void ApplyModeRow(Program& p, int mode);
// The mode menu's change of mode: the document is set aside for Line mode and comes back after it.
void SetMode(Program& p, int newMode);

}  // namespace tarvex
