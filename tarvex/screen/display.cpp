/*
 * Puts text and the cursor on the console screen. SetColours stores an attribute in p.pen, and
 * Write and ClearScreen use whatever is there, so the colours must be set before either is called.
 */
#include "tarvex/screen/display.h"

#include <algorithm>

namespace tarvex {

void SetColours(Program& p, Colours pair) { p.pen.attr = PairAttr(p.settings, pair); }

void Write(Program& p, int row, int col, std::string_view text) {
  p.con.screen().Write(row, col, text, p.pen.attr);
}

void HideCursor(Program& p) { p.con.screen().cursorVisible = false; }

void ShowCursorAt(Program& p, int row, int col) {
  auto& s = p.con.screen();
  s.cursorRow = row;
  s.cursorCol = col;
  s.cursorVisible = true;
}

void ClearScreen(Program& p) { p.con.screen().Clear(p.pen.attr); }

// Written from the right into one string: the status shows two of these after every key.
std::string RightAligned(int value, int width) {
  std::string field(static_cast<size_t>(std::max(width, 0)), ' ');
  long rest = value < 0 ? -static_cast<long>(value) : value;
  int at = width;
  // Runs at least once, so 0 shows as a digit; 42 in a width of 5 gives three blanks and "42".
  do {
    if (at == 0) return std::string(field.size(), '*');
    field[static_cast<size_t>(--at)] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) {
    // The sign needs a column of its own: -42 in a width of 2 gives "**".
    if (at == 0) return std::string(field.size(), '*');
    field[static_cast<size_t>(--at)] = '-';
  }
  return field;
}

}  // namespace tarvex
