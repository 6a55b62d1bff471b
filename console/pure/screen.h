// The 80 x 25 text screen: a CP437 byte and a PC attribute per cell, plus the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// A PC text attribute: foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in bit 7.
inline constexpr uint8_t MakeAttr(int fg, int bg, bool blink = false) {
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | (blink ? 0x80 : 0));
}

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : uint8_t { Block, Underline };

// Rows and columns are 1-based, as the programs count them. Writes outside the screen are clipped.
//
// The screen marks each row whose cells may have changed since the marks were last cleared, so that a
// renderer needs to compare only those rows with what it showed. Write, Fill and Clear mark a row only when
// a cell of it changes; the writable At() marks its row, whatever the caller then does (its reference reaches
// the cells of that row only). A copy has the marks of what it copies; a screen assigned to has every row
// marked, as what was shown of it may differ from what it now holds.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr uint32_t kAllRows = (uint32_t{1} << kRows) - 1;

  Screen() = default;
  Screen(const Screen& other)
      : cursorRow(other.cursorRow), cursorCol(other.cursorCol), cursorVisible(other.cursorVisible),
        cursorShape(other.cursorShape), cells_(other.cells_), changed_(other.changed_) {}
  Screen& operator=(const Screen& other) {
    cells_ = other.cells_;
    cursorRow = other.cursorRow;
    cursorCol = other.cursorCol;
    cursorVisible = other.cursorVisible;
    cursorShape = other.cursorShape;
    changed_ = kAllRows;
    return *this;
  }

  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;
  CursorShape cursorShape = CursorShape::Block;

  Cell& At(int row, int col) {
    changed_ |= RowBit(row);
    return cells_[static_cast<size_t>((row - 1) * kCols + (col - 1))];
  }
  const Cell& At(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * kCols + (col - 1))]; }
  // The 80 cells of a row.
  const Cell* RowCells(int row) const { return &cells_[static_cast<size_t>((row - 1) * kCols)]; }

  // Writes CP437 bytes from (row, col) rightwards; what passes column 80 is dropped.
  void Write(int row, int col, std::string_view text, uint8_t attr);
  // Fills `count` cells from (row, col) with one character.
  void Fill(int row, int col, int count, uint8_t ch, uint8_t attr);
  // Every cell becomes a blank in `attr`.
  void Clear(uint8_t attr);
  // The characters of `count` cells from (row, col), clipped at the edge.
  std::string Text(int row, int col, int count) const;
  // The whole row as 80 CP437 bytes.
  std::string Row(int row) const { return Text(row, 1, kCols); }

  // The marked rows: bit r - 1 for row r.
  uint32_t ChangedRows() const { return changed_; }
  void MarkRows(uint32_t rows) { changed_ |= rows & kAllRows; }
  void ClearChangedRows() { changed_ = 0; }
  static constexpr uint32_t RowBit(int row) {
    return row >= 1 && row <= kRows ? uint32_t{1} << (row - 1) : 0;
  }

  // The cells and the cursor; the marks do not count.
  bool operator==(const Screen& other) const {
    return cells_ == other.cells_ && cursorRow == other.cursorRow && cursorCol == other.cursorCol &&
           cursorVisible == other.cursorVisible && cursorShape == other.cursorShape;
  }

 private:
  std::array<Cell, kRows * kCols> cells_{};
  uint32_t changed_ = kAllRows;
};

}  // namespace console
