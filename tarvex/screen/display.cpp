#include "tarvex/screen/display.h"

namespace tarvex {

[[gnu::hot]] void SetColours(Program& p, Colours pair) { p.pen.attr = PairAttr(p.settings, pair); }

[[gnu::hot]] void Write(Program& p, int row, int col, std::string_view text) {
  p.con.screen().Write(row, col, text, p.pen.attr);
}

[[gnu::hot]] void HideCursor(Program& p) { p.con.screen().cursorVisible = false; }

[[gnu::hot]] void ShowCursorAt(Program& p, int row, int col) {
  auto& s = p.con.screen();
  s.cursorRow = row;
  s.cursorCol = col;
  s.cursorVisible = true;
}

void ClearScreen(Program& p) { p.con.screen().Clear(p.pen.attr); }

[[gnu::hot]] std::string RightAligned(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

}  // namespace tarvex
