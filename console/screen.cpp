#include "console/screen.h"

#include <algorithm>
#include <cstdint>

namespace console {

namespace {

// The columns of `count` cells from `col` that lie on a row of the screen, as [first, last]; empty when
// first > last. Computed in 64 bits so that no start or count can overflow.
struct Span {
  int first;
  int last;
};
Span OnRow(int col, int64_t count) {
  const int64_t first = std::max<int64_t>(col, 1);
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(col) + count - 1, Screen::kCols);
  // Any pair with first > last makes the callers' loops run zero times; a zero or negative count
  // also ends here.
  if (first > last) return {1, 0};
  return {static_cast<int>(first), static_cast<int>(last)};
}

bool RowOnScreen(int row) { return row >= 1 && row <= Screen::kRows; }

}  // namespace

void Screen::Write(int row, int col, std::string_view text, uint8_t attr) {
  if (!RowOnScreen(row)) return;
  const Span span = OnRow(col, static_cast<int64_t>(text.size()));
  for (int c = span.first; c <= span.last; ++c)
    At(row, c) = Cell{static_cast<uint8_t>(text[static_cast<size_t>(c - col)]), attr};
}

void Screen::Fill(int row, int col, int count, uint8_t ch, uint8_t attr) {
  if (!RowOnScreen(row)) return;
  const Span span = OnRow(col, count);
  if (span.first > span.last) return;
  std::fill(&At(row, span.first), &At(row, span.last) + 1, Cell{ch, attr});
}

void Screen::Clear(uint8_t attr) { cells.fill(Cell{' ', attr}); }

std::string Screen::Text(int row, int col, int count) const {
  if (!RowOnScreen(row)) return {};
  const Span span = OnRow(col, count);
  std::string out;
  for (int c = span.first; c <= span.last; ++c) out.push_back(static_cast<char>(At(row, c).ch));
  return out;
}

}  // namespace console
