// What one menu keystroke costs on the terminal: the renderer's output for a bar move and for a move of the
// menu by one column writes the cells that changed, and nothing else but the short gaps it bridges.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

using Cells = std::set<std::pair<int, int>>;  // (row, column), from 1

// The cells a frame writes, with the glyph each gets: cursor moves (CSI row;col H) and glyphs are followed,
// every other sequence only skipped.
std::vector<std::pair<std::pair<int, int>, char32_t>> Written(const std::string& frame) {
  std::vector<std::pair<std::pair<int, int>, char32_t>> out;
  int row = 0, col = 0;
  size_t i = 0;
  while (i < frame.size()) {
    if (frame[i] == '\x1b') {
      size_t j = i + 2;
      while (j < frame.size() && !(frame[j] >= 0x40 && frame[j] <= 0x7e)) ++j;
      const std::string params = frame.substr(i + 2, j - i - 2);
      if (frame[j] == 'H') {
        const size_t semi = params.find(';');
        row = params.empty() ? 1 : std::stoi(params.substr(0, semi));
        col = semi == std::string::npos ? 1 : std::stoi(params.substr(semi + 1));
      }
      i = j + 1;
      continue;
    }
    const auto b = static_cast<unsigned char>(frame[i]);
    const int len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    for (size_t k = 1; k < static_cast<size_t>(len); ++k) cp = (cp << 6) | (static_cast<unsigned char>(frame[i + k]) & 0x3f);
    out.push_back({{row, col}, cp});
    ++col;
    i += static_cast<size_t>(len);
  }
  return out;
}

Cells Changed(const console::Screen& a, const console::Screen& b) {
  Cells changed;
  for (int r = 1; r <= console::Screen::kRows; ++r)
    for (int c = 1; c <= console::Screen::kCols; ++c)
      if (!(a.At(r, c) == b.At(r, c))) changed.insert({r, c});
  return changed;
}

// The frame from `before` to `after` writes every changed cell with its glyph; an unchanged cell only where
// it lies in a gap between changed cells of its row.
void ExpectOnlyChangesWritten(const console::Screen& before, const console::Screen& after, const char* step) {
  console::Renderer renderer;
  renderer.Frame(before);
  const std::string frame = renderer.Frame(after);
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos) << step;
  const Cells changed = Changed(before, after);
  ASSERT_FALSE(changed.empty()) << step;
  Cells written;
  for (const auto& [cell, glyph] : Written(frame)) {
    const auto [row, col] = cell;
    ASSERT_TRUE(row >= 1 && col >= 1) << step << ": a glyph before any cursor move";
    written.insert(cell);
    EXPECT_EQ(glyph, console::Cp437ToUnicode(after.At(row, col).ch)) << step << " at " << row << "," << col;
    if (changed.count(cell) != 0) continue;
    const auto left = changed.lower_bound({row, 0});
    const auto right = changed.lower_bound({row, col});
    const bool inGap = left != changed.end() && left->first == row && left->second < col && right != changed.end() &&
                       right->first == row;
    EXPECT_TRUE(inGap) << step << ": unchanged cell written at " << row << "," << col;
  }
  for (const auto& cell : changed)
    EXPECT_EQ(written.count(cell), 1u) << step << ": changed cell not written at " << cell.first << "," << cell.second;
}

TEST(MenuRendering, ABarMoveAndAOneColumnMoveWriteOnlyWhatChanged) {
  Harness h;
  h.Start("Space", {"one.txt"});
  std::vector<console::Screen> shown;
  h.con.onShow = [&shown](const console::Screen& s) { shown.push_back(s); };
  h.Run("Esc Down Right");
  ASSERT_EQ(shown.size(), 4u);  // the main screen, the main menu, after Down, after Right

  // The bar leaves File and lands on Edit: the cells of two entries of the main menu (rows 5 and 6 on the
  // terminal, columns 3-11), and of those only what changed colour.
  const Cells bar = Changed(shown[1], shown[2]);
  for (const auto& [row, col] : bar) {
    EXPECT_TRUE((row == 5 || row == 6) && col >= 3 && col <= 11) << row << "," << col;
  }
  EXPECT_EQ(bar.size(), 18u);
  ExpectOnlyChangesWritten(shown[1], shown[2], "bar move");

  // The menu one column to the right: only within the old and the new rectangle.
  const Cells move = Changed(shown[2], shown[3]);
  for (const auto& [row, col] : move) EXPECT_TRUE(row >= 4 && row <= 10 && col >= 2 && col <= 13) << row << "," << col;
  ExpectOnlyChangesWritten(shown[2], shown[3], "move right");
}

}  // namespace
}  // namespace tarvex3_test
