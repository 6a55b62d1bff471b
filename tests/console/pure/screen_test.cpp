/*
 * Checks that writes, fills and reads stay inside the 25 by 80 grid and that a screen reports
 * which rows changed. The clipping table compares Write with Fill on copies of one dotted
 * background. The marking table clears the marks of a new screen, runs one action on it and
 * compares the row bits. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "console/pure/screen.h"

namespace console {
namespace {

// Writes and fills are clipped at every edge, whatever the position and the length.
TEST(Screen, WritesAndFillsAreClippedToTheScreen) {
  struct Case {
    const char* what;
    int row, col;
    std::string text;
    std::string row1;  // columns 1-6 of row 3 afterwards
    std::string row80;  // columns 75-80 of row 3 afterwards
  };
  // In the third case a and b fall on columns -1 and 0 and are dropped, so c lands in column 1. At
  // INT_MIN and INT_MAX, int sums such as 1 - col or col + length would overflow.
  const Case cases[] = {
      {"inside", 3, 2, "abc", ".abc..", "......"},
      {"past column 80", 3, 78, "abcdef", "......", "...abc"},
      {"from before column 1", 3, -1, "abcdef", "cdef..", "......"},
      {"far to the left", 3, INT_MIN, "abcdef", "......", "......"},
      {"far to the right", 3, INT_MAX, "abcdef", "......", "......"},
      {"row 0", 0, 1, "abcdef", "......", "......"},
      {"row 26", 26, 1, "abcdef", "......", "......"},
      {"nothing", 3, 1, "", "......", "......"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen written;
    written.Clear(0x07);
    written.Fill(3, 1, 80, '.', 0x07);
    Screen filled = written;
    written.Write(c.row, c.col, c.text, 0x1f);
    EXPECT_EQ(written.Text(3, 1, 6), c.row1);
    EXPECT_EQ(written.Text(3, 75, 6), c.row80);
    // A fill of the same cells with one character changes the same cells.
    filled.Fill(c.row, c.col, static_cast<int>(c.text.size()), 'x', 0x1f);
    for (int col = 1; col <= Screen::kCols; ++col) {
      const bool changed = written.At(3, col).ch != '.';
      EXPECT_EQ(filled.At(3, col).ch, changed ? 'x' : '.') << col;
      EXPECT_EQ(filled.At(3, col).attr, changed ? 0x1f : 0x07) << col;
    }
    EXPECT_EQ(written.Row(2), std::string(80, ' '));
    EXPECT_EQ(written.Row(4), std::string(80, ' '));
  }
  Screen screen;
  screen.Fill(1, 1, -5, 'x', 0x07);
  screen.Fill(1, 1, INT_MAX, 'y', 0x07);
  EXPECT_EQ(screen.Row(1), std::string(80, 'y'));
  // Text returns just the cells that exist, without padding: columns 79 to 83 give two characters,
  // and so do columns -2 to 2.
  EXPECT_EQ(screen.Text(1, 79, 5), "yy");
  EXPECT_EQ(screen.Text(1, -2, 5), "yy");
  EXPECT_EQ(screen.Text(0, 1, 5), "");
}

// Every writer marks the rows whose cells it changed; a copy keeps the marks, a screen assigned to has every
// row marked; marks do not make screens unequal.
TEST(Screen, WritersMarkTheRowsTheyChange) {
  struct Case {
    const char* what;
    void (*write)(Screen&);
    uint32_t marked;
  };
  const Case cases[] = {
      {"a write", [](Screen& s) { s.Write(3, 78, "abcdef", 0x07); }, Screen::RowBit(3)},
      {"a write of what is there", [](Screen& s) { s.Write(3, 1, "   ", 0x07); }, 0},
      {"a write in other colours", [](Screen& s) { s.Write(3, 1, " ", 0x1f); }, Screen::RowBit(3)},
      {"a write off the screen", [](Screen& s) { s.Write(26, 1, "x", 0x07); }, 0},
      {"a fill", [](Screen& s) { s.Fill(25, 80, 9, 'x', 0x07); }, Screen::RowBit(25)},
      {"a fill of what is there", [](Screen& s) { s.Fill(2, 1, 80, ' ', 0x07); }, 0},
      {"a clear in new colours", [](Screen& s) { s.Clear(0x1f); }, Screen::kAllRows},
      {"a clear that changes one row",
       [](Screen& s) {
         // Leaves one x on a blank screen with no marks, so the Clear that follows finds a
         // difference in row 9 alone.
         s.Write(9, 9, "x", 0x07);
         s.ClearChangedRows();
         s.Clear(0x07);
       },
       Screen::RowBit(9)},
      {"a cell reached for writing", [](Screen& s) { (void)s.At(4, 1); }, Screen::RowBit(4)},
      {"the cursor", [](Screen& s) { s.cursorRow = 9, s.cursorVisible = false; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    // A new screen has every row marked, so without clearing the marks first the action's own
    // could not be told apart.
    EXPECT_EQ(screen.ChangedRows(), Screen::kAllRows);
    screen.ClearChangedRows();
    c.write(screen);
    EXPECT_EQ(screen.ChangedRows(), c.marked);
  }
  Screen shown;
  shown.Write(2, 2, "x", 0x07);
  shown.ClearChangedRows();
  Screen copy = shown;
  EXPECT_EQ(copy.ChangedRows(), 0u);
  copy.Write(5, 5, "y", 0x07);
  EXPECT_FALSE(copy == shown);
  // Puts the blank back in the same colours. The cells match again while row 5 is still marked in
  // the copy alone, so equality has to ignore the marks.
  copy.Write(5, 5, " ", 0x07);
  EXPECT_TRUE(copy == shown);
  copy.ClearChangedRows();
  copy = shown;
  EXPECT_EQ(copy.ChangedRows(), Screen::kAllRows);
}

}  // namespace
}  // namespace console
