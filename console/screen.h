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
struct Screen {
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  std::array<Cell, kRows * kCols> cells{};
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;
  CursorShape cursorShape = CursorShape::Block;

  Cell& At(int row, int col) { return cells[(row - 1) * kCols + (col - 1)]; }
  const Cell& At(int row, int col) const { return cells[(row - 1) * kCols + (col - 1)]; }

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

  bool operator==(const Screen&) const = default;
};

}  // namespace console
