/*
 * Clips runs of cells to the 80 x 25 screen, then stores or reads them. Write and Fill check the
 * row, get the visible columns from OnRow, and mark the row only if a stored cell differs from the
 * one before. Clear goes through Fill row by row, so rows already blank in that attribute stay
 * unmarked. Text clips the same way but only reads.
 */
#include "console/pure/screen.h"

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
// A zero or negative count ends before it starts and gives the empty span. With col -1 and count
// 4, the span is columns 1 to 2.
Span OnRow(int col, int64_t count) {
  const int64_t first = std::max<int64_t>(col, 1);
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(col) + count - 1, Screen::kCols);
  if (first > last) return {1, 0};
  return {static_cast<int>(first), static_cast<int>(last)};
}

bool RowOnScreen(int row) { return row >= 1 && row <= Screen::kRows; }

}  // namespace

void Screen::Write(int row, int col, std::string_view text, uint8_t attr) {
  if (!RowOnScreen(row)) return;
  const Span span = OnRow(col, static_cast<int64_t>(text.size()));
  Cell* cells = &cells_[static_cast<size_t>((row - 1) * kCols)];
  bool changed = false;
  for (int c = span.first; c <= span.last; ++c) {
    // Indexing from the unclipped `col` skips the characters left of the screen: with col -1,
    // column 1 takes text[2].
    const Cell cell{static_cast<uint8_t>(text[static_cast<size_t>(c - col)]), attr};
    // The comparison must precede the store, or no change would be seen.
    changed |= !(cells[c - 1] == cell);
    cells[c - 1] = cell;
  }
  if (changed) changed_ |= RowBit(row);
}

void Screen::Fill(int row, int col, int count, uint8_t ch, uint8_t attr) {
  if (!RowOnScreen(row)) return;
  const Span span = OnRow(col, count);
  if (span.first > span.last) return;
  Cell* cells = &cells_[static_cast<size_t>((row - 1) * kCols)];
  const Cell cell{ch, attr};
  bool changed = false;
  for (int c = span.first; c <= span.last; ++c) {
    changed |= !(cells[c - 1] == cell);
    cells[c - 1] = cell;
  }
  if (changed) changed_ |= RowBit(row);
}

void Screen::Clear(uint8_t attr) {
  for (int row = 1; row <= kRows; ++row) Fill(row, 1, kCols, ' ', attr);
}

std::string Screen::Text(int row, int col, int count) const {
  if (!RowOnScreen(row)) return {};
  const Span span = OnRow(col, count);
  std::string out;
  const Cell* cells = RowCells(row);
  for (int c = span.first; c <= span.last; ++c) out.push_back(static_cast<char>(cells[c - 1].ch));
  return out;
}

}  // namespace console
