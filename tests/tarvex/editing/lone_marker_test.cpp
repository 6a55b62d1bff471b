// Lines with a code that is never closed (a lone effect marker, as in a file from elsewhere), and codes
// with blanks inside: every command keeps the cursor's position and display column in step, never puts
// text where a code hides it, and never cuts a code apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tests/support/temp_dir.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

// `text` with every '^' as the effect marker.
std::string M(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '^') c = kEffectMarker;
  return out;
}

std::string Lines(const Harness& h) {
  std::string out;
  for (int n = 1; n <= h.doc.lineCount; ++n) out += h.doc.lines[static_cast<size_t>(n)] + "|";
  return out;
}

// Empty when the cursor rests where it can (a visible character, a code's opening marker, or after the
// text) and its column is that position's; otherwise what is wrong.
std::string OutOfStep(const Harness& h) {
  const std::string& line = h.doc.lines[static_cast<size_t>(h.cursor.currentLine)];
  const int pos = h.cursor.cursorPos;
  const bool marker = tarvex::IsMarkerAt(line, pos), inside = tarvex::InsideEffectCode(line, pos);
  if (pos < 1 || (marker && !inside) || (!marker && inside && pos <= static_cast<int>(line.size())))
    return "cursorPos " + std::to_string(pos) + " is inside a code or on its closing marker";
  int moved = pos;
  const int column = tarvex::PositionToColumn(line, moved);
  if (column != h.cursor.cursorCol)
    return "cursorCol " + std::to_string(h.cursor.cursorCol) + " at the position of column " + std::to_string(column);
  return {};
}

TEST(LoneMarker, TildeLeftBackspaceInAFileOfOneMarker) {
  testing_support::TempDir cwd;
  testing_support::InDirectory inside(cwd.path());
  ASSERT_TRUE(inside.entered());
  cwd.Write("LONE.TXT", M("^"));
  for (char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    Harness h;
    h.Start("Space", "LONE.TXT");
    h.Run("~");  // overtype: after the code, which is closed first so that the tilde shows
    EXPECT_EQ(Lines(h), M("^^~|"));
    EXPECT_EQ(h.Text(4, 2, 2), "~ ");
    EXPECT_EQ(h.cursor.cursorCol, 2);
    h.Run("Left");
    EXPECT_EQ(h.cursor.cursorCol, 1);
    EXPECT_EQ(OutOfStep(h), "");
    std::vector<std::string> asked;  // row 2 at each key the program waits for
    h.con.onShow = [&](const console::Screen& s) { asked.push_back(s.Text(2, 50, 17) + s.Text(19, 24, 18)); };
    h.Run(std::string("Bksp ") + answer);  // just after the (empty) code: it is asked for, no error box
    const std::string blank(35, ' ');
    EXPECT_EQ(asked, (std::vector<std::string>{blank, "Delete NULL Y/N >" + std::string(18, ' '), blank}));
    EXPECT_EQ(Lines(h), answer == 'y' ? "~|" : M("^^~|"));
    EXPECT_EQ(h.cursor.cursorCol, 1);
    EXPECT_EQ(OutOfStep(h), "");
  }
}

TEST(LoneMarker, EveryCommandKeepsTheCursorInStepAndTheTextInSight) {
  struct Case {
    std::string name;
    std::string config;  // after SMODE= 2
    std::vector<std::string> lines;  // '^' is the marker
    std::string keys;
    std::string after;  // the lines, each ended with '|'
    int line, col;
  } cases[] = {
      {"typing at the end closes the code first", "", {"ab^cd"}, "End x", "ab^cd^x|", 1, 4},
      {"in insert mode too", "INSRT=\r\n", {"ab^cd"}, "End x", "ab^cd^x|", 1, 4},
      {"Tab at the end", "TBPOS= 006\r\n", {"ab^cd"}, "End Tab", "ab^cd^   |", 1, 6},
      {"overtype on the marker", "", {"ab^cd"}, "Right Right x", "ab^cd^x|", 1, 4},
      {"the margin blanks are added once", "LEFMG= 5\r\n", {"^"}, "Home Home Home", "^^    |", 1, 5},
      {"Backspace after the code asks; N keeps it", "", {"ab^cd"}, "End Bksp n", "ab^cd|", 1, 3},
      {"Backspace after the code: Y takes only the marker", "", {"ab^cd"}, "End Bksp y", "abcd|", 1, 3},
      {"Delete on the marker takes only the marker", "", {"ab^cd"}, "Right Right Del y", "abcd|", 1, 3},
      {"Delete at the end joins the next line in sight", "", {"ab^", "cd"}, "End Del", "ab^^cd|", 1, 3},
      {"Backspace at the margin joins in sight", "", {"ab^", "cd"}, "Down Home Bksp", "ab^^cd|", 1, 3},
      {"reform joins in sight", "", {"ab^", "cd"}, "F4", "ab^^ cd|", 1, 6},
      {"a block pasted after the code", "", {"xy", "ab^cd"}, "F3 Right Right F3 C Down End Shift-F3",
       "xy|ab^cd^xy|", 2, 3},
      {"a block from the marker pasted before text", "", {"ab^cd", "xy"},
       "Right Right F3 End F3 C Down Home Shift-F3", "ab^cd|^cd^xy|", 2, 1},
      {"a block removed up to a line after the code", "", {"ab^", "cd"}, "End F3 Down Home Right F3 R",
       "ab^^d|", 1, 3},
      {"search finds inside a code: the cursor after it", "", {"a^\x18" "027,045^b"}, "F5 S 045 Enter Enter x",
       "a^\x18" "027,045^x|", 1, 3},
      {"search finds in the hidden rest", "", {"ab^cd"}, "F5 S d Enter Enter", "ab^cd|", 1, 3},
      {"an effect put after the code closes it first", "", {"ab^cd"}, "End Esc F B O", "ab^cd^^\x05^|", 1, 3},
      {"word wrap never breaks at a blank inside a code", "RITMG= 10\r\n", {"abc^\x18" "027 045^defgh"}, "End i j",
       "abc^\x18" "027 045^defghi|j|", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 2\r\n" + c.config);
    h.Start();
    for (size_t n = 0; n < c.lines.size(); ++n) h.doc.lines[n + 1] = M(c.lines[n]);
    h.doc.lineCount = static_cast<int>(c.lines.size());
    h.Run(c.keys);
    EXPECT_EQ(Lines(h), M(c.after));
    EXPECT_EQ(h.cursor.currentLine, c.line);
    EXPECT_EQ(h.cursor.cursorCol, c.col);
    EXPECT_EQ(OutOfStep(h), "");
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
}

TEST(LoneMarker, TheMarginBlanksOfALoadedFirstLineShow) {
  testing_support::TempDir cwd;
  testing_support::InDirectory inside(cwd.path());
  ASSERT_TRUE(inside.entered());
  cwd.Write("OPEN.TXT", M("ab^\r\n"));
  Harness h("SMODE= 2\r\nLEFMG= 5\r\n");
  h.Start("Space", "OPEN.TXT");
  EXPECT_EQ(Lines(h), M("ab^^  |"));
  EXPECT_EQ(h.cursor.cursorCol, 5);
  EXPECT_EQ(OutOfStep(h), "");
}

TEST(CodeAtTheMargin, StartUpPutsTheCursorOnTheMarginColumnOfTheFirstLine) {
  testing_support::TempDir cwd;
  testing_support::InDirectory inside(cwd.path());
  ASSERT_TRUE(inside.entered());
  cwd.Write("CODE.TXT", M("^\x05^abcdefg\r\n"));
  Harness h("SMODE= 2\r\nLEFMG= 5\r\n");
  h.Start("Space", "CODE.TXT");
  EXPECT_EQ(h.cursor.cursorCol, 5);
  EXPECT_EQ(OutOfStep(h), "");
  h.Run("X");
  EXPECT_EQ(Lines(h), M("^\x05^abcdXfg|"));
}

}  // namespace
}  // namespace tarvex_test
