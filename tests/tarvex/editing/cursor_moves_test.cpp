// The cursor keys: along a line and over embedded codes, horizontal scrolling, word moves, lines and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tarvex/editing/cursor_moves.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

constexpr std::string_view kFileConfig = "SMODE= 2\r\n";
constexpr std::string_view kScreenConfig = "SMODE= 3\r\n";

std::string Code(char byte) { return std::string{kEffectMarker, byte, kEffectMarker}; }

std::string Padded(std::string text) {
  text.resize(78, ' ');
  return text;
}

// Lines 1 to n of the document; the cursor on `line` at `row`, position `pos` and the column that goes
// with it; the window repainted.
void Place(Harness& h, const std::vector<std::string>& lines, int line, int row, int pos) {
  for (size_t i = 0; i < lines.size(); ++i) h.doc.lines[i + 1] = lines[i];
  h.doc.lineCount = static_cast<int>(lines.size());
  h.cursor.currentLine = line;
  h.cursor.cursorRow = row;
  h.cursor.cursorPos = pos;
  int shown = pos;  // a position on a code keeps it; the column is that of the character after it
  h.cursor.cursorCol = tarvex::PositionToColumn(h.doc.lines[static_cast<size_t>(line)], shown);
  tarvex::RefreshLine(h.p, tarvex::Repaint::Window);
}

// Every window row shows the visible text of the line that the row-to-line rule gives.
void ExpectWindowFollowsCursor(const Harness& h) {
  for (int r = h.modes.windowTop; r <= tarvex::kLastWindowRow; ++r) {
    int n = r + h.cursor.currentLine - h.cursor.cursorRow;
    std::string expected;
    if (n >= 1 && n <= h.doc.lineCount) expected = tarvex::VisibleText(h.doc.lines[static_cast<size_t>(n)]);
    EXPECT_EQ(h.Text(r, 2, 78), Padded(expected)) << "row " << r;
  }
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back("line " + std::to_string(n));
  return lines;
}

struct Step {
  std::string_view key;
  int pos;
  int col;
  std::string_view status;  // row 2, columns 2 to 6
};

TEST(CursorMoves, LeftStepsOntoACodeKeepingTheColumnAndRightStepsOffIt) {
  Harness h(kScreenConfig);
  h.Start();
  const std::string line = "a" + Code(5) + "xb";  // BLDON before x
  Place(h, {line}, 1, 4, 6);
  const Step steps[] = {
      {"Left", 5, 2, "     "},   // on x
      {"Left", 2, 2, "BLDON"},   // on the code: same column, its name shown
      {"Up Down PgUp PgDn Ctrl-PgUp Ctrl-PgDn", 2, 2, "BLDON"},  // one line: nothing moves
      {"Left", 1, 1, "     "},   // on a
      {"Left", 1, 1, "     "},   // the margin of line 1: nothing
      {"Right", 2, 2, "BLDON"},  // onto the code
      {"Right", 5, 2, "     "},  // off it: the column stays
      {"Right", 6, 3, "     "},
      {"Right", 7, 4, "     "},  // the end of the line
      {"Right", 7, 4, "     "},  // the last line: nothing
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " to pos " + std::to_string(s.pos));
    h.Run(s.key);
    EXPECT_EQ(h.cursor.cursorPos, s.pos);
    EXPECT_EQ(h.cursor.cursorCol, s.col);
    EXPECT_EQ(h.cursor.screenCol, s.col + 1);
    EXPECT_EQ(h.con.screen().cursorCol, s.col + 1);
    EXPECT_EQ(h.Text(2, 2, 5), s.status);
  }
  EXPECT_EQ(h.Text(4, 2, 4), "axb ");
}

TEST(CursorMoves, LeftAndRightCrossLineEndsAndScrollTheWindowAtItsEdges) {
  Harness h("SMODE= 2\r\nLEFMG= 3\r\n");
  h.Start();
  std::vector<std::string> lines = NumberedLines(10);
  for (std::string& l : lines) l = "  " + l;
  // The window top (row 16) shows line 8.
  Place(h, lines, 8, 16, 3);
  h.Run("Left");  // from the margin to the end of line 7: the window scrolls
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorRow, 16);
  EXPECT_EQ(h.cursor.cursorPos, 9);
  EXPECT_EQ(h.cursor.cursorCol, 9);
  ExpectWindowFollowsCursor(h);

  h.Run("Right");  // from the end to the margin of line 8, one row down
  EXPECT_EQ(h.cursor.currentLine, 8);
  EXPECT_EQ(h.cursor.cursorRow, 17);
  EXPECT_EQ(h.cursor.cursorPos, 3);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  EXPECT_EQ(h.con.screen().cursorCol, 4);
  ExpectWindowFollowsCursor(h);

  // The position of the margin, before the main loop's turn puts the cursor on the margin column.
  Place(h, lines, 7, 16, 9);
  h.cursor.onCode = false;
  tarvex::CursorRight(h.p);
  EXPECT_EQ(h.cursor.cursorPos, 3);
  EXPECT_EQ(h.cursor.cursorCol, 3);

  h.Run("Left");  // back to line 7, one row up
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorRow, 16);
  EXPECT_EQ(h.cursor.cursorCol, 9);

  // The bottom row: Right at the end scrolls the window up by one line.
  Place(h, lines, 9, 22, 10);
  h.Run("Right");
  EXPECT_EQ(h.cursor.currentLine, 10);
  EXPECT_EQ(h.cursor.cursorRow, 22);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  ExpectWindowFollowsCursor(h);
  h.Run("End Right");  // the last line: nothing
  EXPECT_EQ(h.cursor.currentLine, 10);
  EXPECT_EQ(h.cursor.cursorCol, 10);

  Place(h, lines, 1, 16, 3);
  h.Run("Left");  // the first line: nothing
  EXPECT_EQ(h.cursor.currentLine, 1);
  EXPECT_EQ(h.cursor.cursorCol, 3);
}

TEST(CursorMoves, RightToTheNextLineLandsAfterACodeAtTheMargin) {
  Harness h("SMODE= 3\r\nLEFMG= 3\r\n");
  h.Start();
  Place(h, {"  ab", "  " + Code(5) + "cd"}, 1, 4, 5);
  h.Run("Right");
  EXPECT_EQ(h.cursor.currentLine, 2);
  EXPECT_EQ(h.cursor.cursorPos, 6);  // the position of the margin lies in the code: on to c
  EXPECT_EQ(h.cursor.cursorCol, 3);
}

TEST(CursorMoves, EndAndHomeMoveTheViewOfALongLineAndTheRulerWithIt) {
  Harness h("SMODE= 3\r\nRITMG= 120\r\nTBPOS= 010,100\r\n");  // the ruler is built with the tab stops
  h.Start();
  std::string line;
  for (int i = 1; i <= 120; ++i) line += static_cast<char>('a' + i % 26);
  Place(h, {line}, 1, 4, 1);
  const std::string ruler = h.settings.ruler;
  ASSERT_EQ(ruler.size(), 120u);

  h.Run("End");
  EXPECT_EQ(h.cursor.cursorCol, 121);
  EXPECT_EQ(h.cursor.viewLeft, 51);
  EXPECT_EQ(h.cursor.screenCol, 72);
  EXPECT_EQ(h.Text(4, 2, 78), Padded(line.substr(50)));
  EXPECT_EQ(h.Text(24, 2, 78), Padded(ruler.substr(50)));
  EXPECT_EQ(h.Text(24, 51, 1), "\xc5");  // the tab stop at 100

  h.Run("Home");
  EXPECT_EQ(h.cursor.cursorCol, 1);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.Text(4, 2, 78), line.substr(0, 78));
  EXPECT_EQ(h.Text(24, 2, 78), ruler.substr(0, 78));

  // One column at a time: column 78 is the last one of view 1, the next moves the view; back to column 50
  // and the view returns.
  Place(h, {line}, 1, 4, 78);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.cursor.screenCol, 79);
  h.Run("Right");
  EXPECT_EQ(h.cursor.viewLeft, 51);
  EXPECT_EQ(h.cursor.screenCol, 30);
  EXPECT_EQ(h.Text(24, 2, 78), Padded(ruler.substr(50)));
  std::string left28;
  for (int i = 0; i < 28; ++i) left28 += "Left ";
  h.Run(left28);  // column 51 at screen column 2
  EXPECT_EQ(h.cursor.cursorCol, 51);
  EXPECT_EQ(h.cursor.viewLeft, 51);
  h.Run("Left");
  EXPECT_EQ(h.cursor.cursorCol, 50);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.cursor.screenCol, 51);
  EXPECT_EQ(h.Text(4, 2, 78), line.substr(0, 78));
}

struct WordCase {
  std::string line;
  int startCol;
  std::string_view key;
  int col;
  int pos;
};

TEST(CursorMoves, WordMovesGoToTheNextWordStartOrThePreviousWordEnd) {
  const WordCase cases[] = {
      {"one two three", 2, "Ctrl-Right", 5, 5},
      {"one two three", 4, "Ctrl-Right", 5, 5},     // from the blank itself
      {"one two three", 5, "Ctrl-Right", 9, 9},
      {"one two three", 10, "Ctrl-Right", 10, 10},  // the last word: stays
      {"one two   ", 5, "Ctrl-Right", 5, 5},        // only blanks follow: stays
      {"ab   ", 1, "Ctrl-Right", 1, 1},
      {"abc" + Code(5), 1, "Ctrl-Right", 1, 1},  // no blank: the scan runs out
      // The scan is bounded by the stored length, not the visible one: past the visible end counts as a
      // character, so a code at the end makes the column after the blank a word start.
      {"ab " + Code(5), 1, "Ctrl-Right", 4, 7},
      {"ab" + Code(5) + " cd", 1, "Ctrl-Right", 4, 7},
      {"one two", 7, "Ctrl-Left", 3, 3},
      {"one two", 8, "Ctrl-Left", 3, 3},  // from the end of the line
      {"one   two", 5, "Ctrl-Left", 3, 3},
      {"one two", 2, "Ctrl-Left", 2, 2},    // the first word: stays
      {"a bc", 3, "Ctrl-Left", 3, 3},       // a one-letter first word is never a target
      {"  one", 4, "Ctrl-Left", 4, 4},
      {"ab" + Code(5) + "c d", 5, "Ctrl-Left", 3, 6},  // c lies after the code
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from column " + std::to_string(c.startCol) + " of [" + c.line + "]");
    Harness h(kScreenConfig);
    h.Start();
    Place(h, {c.line}, 1, 4, tarvex::ColumnToPosition(c.line, c.startCol));
    h.Run(c.key);
    EXPECT_EQ(h.cursor.cursorCol, c.col);
    EXPECT_EQ(h.cursor.cursorPos, c.pos);
    EXPECT_EQ(h.con.screen().cursorCol, c.col + 1);
  }
}

TEST(CursorMoves, UpAndDownKeepTheColumnOrGoToTheEndOfAShorterLine) {
  Harness h(kFileConfig);
  h.Start();
  const std::vector<std::string> lines = {"a long first line", "short", "ab" + Code(5) + "cdef",
                                          "the fourth line"};
  Place(h, lines, 1, 16, 10);
  h.Run("Down");  // to the end of "short"
  EXPECT_EQ(h.cursor.currentLine, 2);
  EXPECT_EQ(h.cursor.cursorRow, 17);
  EXPECT_EQ(h.cursor.cursorPos, 6);
  EXPECT_EQ(h.cursor.cursorCol, 6);
  h.Run("Down");  // the column is now 6: f, after the code
  EXPECT_EQ(h.cursor.currentLine, 3);
  EXPECT_EQ(h.cursor.cursorPos, 9);
  EXPECT_EQ(h.cursor.cursorCol, 6);
  h.Run("Left Left Left Left");  // onto the code, column 3
  ASSERT_EQ(h.cursor.cursorPos, 3);
  h.Run("Up");  // column 3 of "short"
  EXPECT_EQ(h.cursor.cursorPos, 3);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  h.Run("Down");  // column 3 of line 3 is c: the code before it is skipped
  EXPECT_EQ(h.cursor.cursorPos, 6);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  h.Run("Down Down");  // the last line: the second Down does nothing
  EXPECT_EQ(h.cursor.currentLine, 4);
  EXPECT_EQ(h.cursor.cursorRow, 19);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  h.Run("Right Right Right Right Right Up");  // column 8: line 3 is 9 characters long but shows only 6
  EXPECT_EQ(h.cursor.currentLine, 3);
  EXPECT_EQ(h.cursor.cursorPos, 10);
  EXPECT_EQ(h.cursor.cursorCol, 7);
  h.Run("Up Up Up");  // the first line: the third Up does nothing
  EXPECT_EQ(h.cursor.currentLine, 1);
  EXPECT_EQ(h.cursor.cursorRow, 16);
  ExpectWindowFollowsCursor(h);
}

TEST(CursorMoves, UpAndDownScrollTheWindowAtItsEdges) {
  Harness h(kFileConfig);
  h.Start();
  const std::vector<std::string> lines = NumberedLines(12);
  Place(h, lines, 5, 16, 3);
  h.Run("Up");
  EXPECT_EQ(h.cursor.currentLine, 4);
  EXPECT_EQ(h.cursor.cursorRow, 16);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  ExpectWindowFollowsCursor(h);
  Place(h, lines, 9, 22, 3);
  h.Run("Down");
  EXPECT_EQ(h.cursor.currentLine, 10);
  EXPECT_EQ(h.cursor.cursorRow, 22);
  ExpectWindowFollowsCursor(h);
}

struct PageCase {
  std::string_view config;
  int lineCount;
  int line;
  int row;
  std::string_view key;
  int newLine;
  int newRow;
};

TEST(CursorMoves, PageKeysMoveByAWindowAndToTheEnds) {
  const PageCase cases[] = {
      // File mode: window rows 16 to 22, a page of 7.
      {kFileConfig, 30, 5, 20, "PgUp", 1, 16},
      {kFileConfig, 30, 7, 22, "PgUp", 1, 16},
      {kFileConfig, 30, 10, 22, "PgUp", 3, 18},  // line 1 comes to the window top
      {kFileConfig, 30, 14, 16, "PgUp", 7, 22},
      {kFileConfig, 30, 20, 19, "PgUp", 13, 19},
      {kFileConfig, 30, 1, 16, "PgUp", 1, 16},
      {kFileConfig, 5, 2, 17, "PgDn", 5, 20},
      {kFileConfig, 7, 1, 16, "PgDn", 7, 22},
      {kFileConfig, 12, 8, 16, "PgDn", 12, 20},
      {kFileConfig, 12, 8, 20, "PgDn", 12, 22},
      {kFileConfig, 30, 3, 18, "PgDn", 10, 18},
      {kFileConfig, 30, 23, 16, "PgDn", 30, 16},
      {kFileConfig, 30, 25, 16, "PgDn", 30, 21},
      {kFileConfig, 30, 20, 19, "Ctrl-PgUp", 1, 16},
      {kFileConfig, 30, 3, 18, "Ctrl-PgDn", 30, 22},
      {kFileConfig, 7, 3, 18, "Ctrl-PgDn", 7, 22},
      {kFileConfig, 5, 1, 16, "Ctrl-PgDn", 5, 20},
      // Screen mode: window rows 4 to 22, a page of 19.
      {kScreenConfig, 5, 1, 4, "PgDn", 5, 8},
      {kScreenConfig, 50, 1, 4, "PgDn", 20, 4},
      {kScreenConfig, 25, 10, 13, "PgDn", 25, 22},
      {kScreenConfig, 25, 10, 5, "PgDn", 25, 20},
      {kScreenConfig, 50, 19, 22, "PgUp", 1, 4},
      {kScreenConfig, 50, 30, 10, "PgUp", 11, 14},
      {kScreenConfig, 50, 38, 22, "PgUp", 19, 22},
      {kScreenConfig, 50, 45, 10, "PgUp", 26, 10},
      {kScreenConfig, 50, 45, 10, "Ctrl-PgUp", 1, 4},
      {kScreenConfig, 19, 2, 5, "Ctrl-PgDn", 19, 22},
      {kScreenConfig, 20, 2, 5, "Ctrl-PgDn", 20, 22},
      {kScreenConfig, 3, 1, 4, "Ctrl-PgDn", 3, 6},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(std::string(c.config.substr(0, 8)) + std::to_string(c.lineCount) + " lines, " +
                 std::string(c.key) + " from line " + std::to_string(c.line) + " row " +
                 std::to_string(c.row));
    Harness h(c.config);
    h.Start();
    const std::vector<std::string> lines = NumberedLines(c.lineCount);
    const int startEnd = static_cast<int>(lines[static_cast<size_t>(c.line - 1)].size()) + 1;
    Place(h, lines, c.line, c.row, startEnd);  // at the end: past the last digit
    h.Run(c.key);
    EXPECT_EQ(h.cursor.currentLine, c.newLine);
    EXPECT_EQ(h.cursor.cursorRow, c.newRow);
    // The column stays, or a line with fewer digits ends before it.
    const int newEnd = static_cast<int>(lines[static_cast<size_t>(c.newLine - 1)].size()) + 1;
    EXPECT_EQ(h.cursor.cursorCol, std::min(startEnd, newEnd));
    EXPECT_EQ(h.cursor.cursorPos, std::min(startEnd, newEnd));
    EXPECT_EQ(h.con.screen().cursorRow, c.newRow);
    ExpectWindowFollowsCursor(h);
  }
}

TEST(CursorMoves, LineModeMovesOnlyAlongTheTypedLine) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  std::vector<std::string> lines = NumberedLines(7);
  Place(h, lines, 7, 22, 1);
  h.Run("Up Down PgUp PgDn Ctrl-PgUp Ctrl-PgDn Left");
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorRow, 22);
  EXPECT_EQ(h.cursor.cursorCol, 1);
  h.Run("End Left Ctrl-Left Right");
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorCol, 5);
  h.Run("End Right");
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorCol, 7);
  ExpectWindowFollowsCursor(h);
}

// A line with a marker that has no partner: its code runs to the end of the line. Every key, from every
// place the cursor can rest, ends with the cursor on a visible character, on an opening marker or at the
// end of a line, showing the column of that place.
TEST(CursorMoves, LinesWithALoneMarkerKeepTheCursorInTheLine) {
  const std::string M(1, kEffectMarker);
  const std::string texts[] = {
      M + "ab cd", "ab" + M + "c d", "ab cd" + M, M, "a" + Code(5) + "b" + M + "c", "x " + Code(6) + " y",
  };
  const std::string_view keys[] = {"Left", "Right", "Home", "End", "Ctrl-Left", "Ctrl-Right",
                                   "Up", "Down", "PgUp", "PgDn", "Ctrl-PgUp", "Ctrl-PgDn"};
  for (const std::string& text : texts) {
    const int length = static_cast<int>(text.size());
    for (int start = 1; start <= length + 1; ++start) {
      bool opening = tarvex::IsMarkerAt(text, start) && tarvex::InsideEffectCode(text, start);
      bool visible = !tarvex::IsMarkerAt(text, start) && !tarvex::InsideEffectCode(text, start);
      if (start <= length && !opening && !visible) continue;  // inside a code: no resting place
      for (std::string_view key : keys) {
        SCOPED_TRACE(std::string(key) + " from position " + std::to_string(start) + " of line " +
                     std::to_string(&text - texts));
        Harness h(kScreenConfig);
        h.Start();
        Place(h, {text, text, text}, 2, 5, start);
        h.Run(key);
        const std::string& line = h.doc.lines[static_cast<size_t>(h.cursor.currentLine)];
        const int pos = h.cursor.cursorPos;
        ASSERT_GE(pos, 1);
        ASSERT_LE(pos, static_cast<int>(line.size()) + 1);
        int shown = pos;
        EXPECT_EQ(h.cursor.cursorCol, tarvex::PositionToColumn(line, shown));
        EXPECT_TRUE(shown == pos || tarvex::IsMarkerAt(line, pos)) << "inside a code at " << pos;
        EXPECT_EQ(h.Text(5, 2, 78), Padded(tarvex::VisibleText(line)).substr(0, 78));
      }
    }
  }
}

struct LoneCase {
  std::string line;
  std::string_view keys;
  int pos;
  int col;
};

TEST(CursorMoves, ALoneMarkerIsACodeUpToTheLineEnd) {
  const std::string M(1, kEffectMarker);
  const LoneCase cases[] = {
      {"ab" + M + "cd", "End", 6, 3},
      {"ab" + M + "cd", "End Left", 3, 3},  // onto the marker: the column stays
      {"ab" + M + "cd", "End Left Left", 2, 2},
      {"ab" + M + "cd", "Home Right Right", 3, 3},
      {"ab" + M + "cd", "Home Right Right Right", 6, 3},  // off the code: the end of the line
      {"abc" + M, "End Left", 4, 4},
      {"abc" + M, "End Left Left", 3, 3},
      {M + "abc", "End", 5, 1},
      {M + "abc", "Home", 5, 1},
  };
  for (const LoneCase& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " on a line of " + std::to_string(c.line.size()));
    Harness h(kScreenConfig);
    h.Start();
    Place(h, {c.line}, 1, 4, 1);
    h.Run(c.keys);
    EXPECT_EQ(h.cursor.cursorPos, c.pos);
    EXPECT_EQ(h.cursor.cursorCol, c.col);
  }
}

}  // namespace
}  // namespace tarvex_test
