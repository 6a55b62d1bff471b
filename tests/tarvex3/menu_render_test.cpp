// What one menu keystroke costs on the terminal: the renderer's output for a bar move and for a move of the
// menu by one column shows exactly the new screen and costs no more than writing the cells that changed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/platform/terminal.h"
#include "console/pure/cp437.h"
#include "console/pure/screen.h"
#include "tests/console/vterm_terminal.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

using Cells = std::set<std::pair<int, int>>;  // (row, column), from 1

Cells Changed(const console::Screen& a, const console::Screen& b) {
  Cells changed;
  for (int r = 1; r <= console::Screen::kRows; ++r)
    for (int c = 1; c <= console::Screen::kCols; ++c)
      if (!(a.At(r, c) == b.At(r, c))) changed.insert({r, c});
  return changed;
}

// The frame from `before` to `after` makes a terminal (libvterm) that showed `before` show exactly `after`,
// without a repaint, and costs no more than writing each changed cell after a cursor move would.
void ExpectOnlyChangesWritten(const console::Screen& before, const console::Screen& after, const char* step) {
  console::Renderer renderer;
  vterm_check::Vterm term;
  term.Feed(renderer.Frame(before));
  const std::string frame = renderer.Frame(after);
  term.Feed(frame);
  EXPECT_EQ(term.Difference(after, console::Screen::kRows, console::RenderOptions{}), "") << step;
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos) << step;
  const Cells changed = Changed(before, after);
  ASSERT_FALSE(changed.empty()) << step;
  size_t plain = 0;
  for (const auto& [row, col] : changed) {
    std::string glyph;
    console::AppendUtf8(glyph, console::Cp437ToUnicode(after.At(row, col).ch));
    plain += glyph.size();
  }
  EXPECT_LE(frame.size(), plain + 8 * changed.size()) << step;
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
