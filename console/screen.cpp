#include "console/screen.h"

namespace console {

namespace {
bool OnScreen(int row, int col) { return row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols; }
}  // namespace

void Screen::Write(int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) {
    if (OnScreen(row, col)) At(row, col) = Cell{static_cast<uint8_t>(c), attr};
    ++col;
  }
}

void Screen::Fill(int row, int col, int count, uint8_t ch, uint8_t attr) {
  for (int i = 0; i < count; ++i, ++col)
    if (OnScreen(row, col)) At(row, col) = Cell{ch, attr};
}

void Screen::Clear(uint8_t attr) { cells.fill(Cell{' ', attr}); }

std::string Screen::Text(int row, int col, int count) const {
  std::string out;
  for (int i = 0; i < count; ++i, ++col)
    if (OnScreen(row, col)) out.push_back(static_cast<char>(At(row, col).ch));
  return out;
}

}  // namespace console
