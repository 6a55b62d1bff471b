// F4 reforms the paragraph at the cursor between the margins; F6 centres the cursor line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

const std::string M(1, kEffectMarker);
const std::string kBold = M + '\x05' + M;  // a code with an empty payload
const std::string kSpaceCode = M + ' ' + M;  // code byte 32: a blank that is not on display

// Each line gets a closing '|', so a blank line shows as "||" and one expected string checks both
// the text and the line count. Slots past lineCount do not appear; a test that cares about them
// has to look at doc.lines itself.
std::string Lines(const Harness& h) {
  std::string out;
  for (int n = 1; n <= h.doc.lineCount; ++n) out += h.doc.lines[static_cast<size_t>(n)] + "|";
  return out;
}

// "a|b|c" into lines 1..3.
void SetLines(Harness& h, const std::string& text) {
  // Line numbers start at 1, so n is raised before it is used and slot 0 is left alone. An empty
  // string still makes one blank line, and a '|' at the end makes a blank last line.
  int n = 0;
  std::string::size_type from = 0;
  while (true) {
    std::string::size_type bar = text.find('|', from);
    // At the last piece bar is npos; the length then exceeds what is left and substr stops at the
    // end of the text.
    h.doc.lines[static_cast<size_t>(++n)] = text.substr(from, bar - from);
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  // Lines stored earlier beyond n are not cleared; lowering lineCount just puts them outside the
  // document.
  h.doc.lineCount = n;
}

// The cursor at the start of `line`, shown on `row`.
void PutCursor(Harness& h, int line, int row) {
  // Sets the fields without painting. A test that needs another place on the line changes
  // cursorPos and cursorCol together afterwards.
  h.cursor.currentLine = line;
  h.cursor.cursorRow = row;
  h.cursor.cursorPos = 1;
  h.cursor.cursorCol = 1;
}

std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(Reform, ParagraphBoundariesIndentJoinAndWrap) {
  // A line may show text up to column RM - 1. With RM = 10 that is nine characters: "abcdefghi jk"
  // breaks at the blank in column 10, and that blank is dropped. With the default margins 38 + 1 +
  // 38 = 77 characters fit, while 38 + 1 + 39 = 78 wrap.
  struct Case {
    std::string name, config, before;
    int line;
    std::string after;
    // Where the cursor must end: just after the last line of the reformed paragraph, whichever of
    // its lines it started on. endCol counts visible characters.
    int endLine, endCol;
  } cases[] = {
      {"three short lines at the top become one", "", "aaa|bbb|ccc", 2, "aaa bbb ccc|", 1, 12},
      {"only blanks are trimmed at the joins; inner blanks stay", "LEFMG= 3\r\n", "  a  b   |  c", 1,
       "  a  b c|", 1, 9},
      {"the first line's deeper indent is kept, the rest start at the margin", "RITMG= 20\r\n",
       "     one two three|four five six seven|eight", 1, "     one two three|four five six seven|eight|", 3, 6},
      {"text left of the margin is moved to it", "LEFMG= 4\r\nRITMG= 20\r\n", "one two three four five|six",
       2, "   one two three|   four five six|", 2, 17},
      {"an indented line ends the paragraph and is not touched", "", "abc|def|  ghi|jkl", 1,
       "abc def|  ghi|jkl|", 1, 8},
      {"an indented line opens the paragraph at the cursor", "", "abc|def|  ghi|jkl", 4, "abc|def|  ghi jkl|", 3,
       10},
      {"a paragraph at the end of the document ends at the last line", "", "p|q||r|s", 4, "p|q||r s|", 4, 4},
      {"a line of codes and blanks separates paragraphs (below)", "", "ab|cd|" + kBold + "  |ef|gh", 1,
       "ab cd|" + kBold + "  |ef|gh|", 1, 6},
      {"a line of codes and blanks separates paragraphs (above)", "", "ab|cd|" + kBold + "  |ef|gh", 5,
       "ab|cd|" + kBold + "  |ef gh|", 4, 6},
      {"exactly 77 characters stay whole", "", Repeat('x', 38) + "|" + Repeat('y', 38), 1,
       Repeat('x', 38) + " " + Repeat('y', 38) + "|", 1, 78},
      {"78 characters wrap at the blank", "", Repeat('x', 38) + "|" + Repeat('y', 39), 1,
       Repeat('x', 38) + "|" + Repeat('y', 39) + "|", 2, 40},
      {"a blank in column RM is the break", "RITMG= 10\r\n", "abcdefghi jk", 1, "abcdefghi|jk|", 2, 3},
      {"a word longer than the width is cut after column RM - 1", "RITMG= 10\r\n", "abcdefghijklmnopqrstu", 1,
       "abcdefghi|jklmnopqr|stu|", 3, 4},
      {"the margin blanks are no break point", "LEFMG= 3\r\nRITMG= 12\r\n", "abcdefghijklmnopqrstuvwx", 1,
       "  abcdefghi|  jklmnopqr|  stuvwx|", 3, 9},
      {"codes take no room in the width and stay inside their words", "RITMG= 10\r\n",
       "ab" + kBold + "cd|efgh" + kBold + "ij", 1, "ab" + kBold + "cd|efgh" + kBold + "ij|", 2, 7},
      {"nine visible characters and a code fit below column 10", "RITMG= 10\r\n", "abcd" + kBold + "|efgh", 1,
       "abcd" + kBold + " efgh|", 1, 10},
      {"a marker without a partner hides the rest of the line from the width", "RITMG= 10\r\n",
       "abcde fghij" + M + "x y z", 1, "abcde|fghij" + M + "x y z|", 2, 6},
      {"a blank inside a code is no break point", "RITMG= 10\r\n", "abcdefgh" + kSpaceCode + "ijk", 1,
       "abcdefgh" + kSpaceCode + "i|jk|", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n" + c.config);
    h.Start();
    SetLines(h, c.before);
    PutCursor(h, c.line, 3 + c.line);
    h.Run("F4");
    EXPECT_EQ(Lines(h), c.after);
    EXPECT_EQ(h.cursor.currentLine, c.endLine);
    EXPECT_EQ(h.cursor.cursorCol, c.endCol);
    // The position counts stored characters, codes included, so it can be ahead of the column.
    // "efgh", a three-character code and "ij" are 9 stored characters but 6 visible ones: position
    // 10, column 7.
    EXPECT_EQ(h.cursor.cursorPos, static_cast<int>(h.doc.lines[static_cast<size_t>(c.endLine)].size()) + 1);
    EXPECT_EQ(h.cursor.cursorRow, 3 + c.endLine);
    EXPECT_EQ(h.con.tones.size(), 0u);
  }
}

TEST(Reform, OnABlankLineNothingHappens) {
  // Three ways for a line to have nothing on display: no characters, blanks, and codes around a
  // blank.
  for (std::string blank : {std::string(), std::string("   "), kBold + " " + kBold}) {
    SCOPED_TRACE("blank line: " + blank);
    Harness h("SMODE= 3\r\n");
    h.Start();
    SetLines(h, "abc|def|" + blank + "|ghi");
    PutCursor(h, 3, 6);
    // Away from the line start, so that a reset of the cursor would be noticed. Position 2 is past
    // the end of the empty line and inside the first code of the third one; F4 must leave it even
    // there.
    h.cursor.cursorPos = 2;
    h.cursor.cursorCol = 2;
    h.Run("F4");
    EXPECT_EQ(Lines(h), "abc|def|" + blank + "|ghi|");
    EXPECT_EQ(h.cursor.currentLine, 3);
    EXPECT_EQ(h.cursor.cursorPos, 2);
    EXPECT_EQ(h.cursor.cursorCol, 2);
    EXPECT_EQ(h.cursor.cursorRow, 6);
  }
}

TEST(Reform, TheCursorRowFollowsTheParagraphWithinTheWindow) {
  struct Case {
    std::string name;
    int line, row;  // before
    int endLine, endRow;
  } cases[] = {
      // Lines 3..5 are "aaaa bbbb|cccc|dddd"; with RM = 10 they become "aaaa bbbb|cccc dddd".
      {"up to the first line, down one row per new line", 5, 8, 4, 7},
      {"never above the first window row", 5, 4, 4, 4},
      {"never below the last window row", 3, 22, 4, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\nRITMG= 10\r\n");
    h.Start();
    SetLines(h, "x||aaaa bbbb|cccc|dddd||y");
    PutCursor(h, c.line, c.row);
    h.Run("F4");
    EXPECT_EQ(Lines(h), "x||aaaa bbbb|cccc dddd||y|");
    EXPECT_EQ(h.cursor.currentLine, c.endLine);
    EXPECT_EQ(h.cursor.cursorRow, c.endRow);
    EXPECT_EQ(h.cursor.cursorCol, 10);
    EXPECT_EQ(h.con.screen().cursorRow, c.endRow);
    EXPECT_EQ(h.Text(c.endRow, 2, 10), "cccc dddd ");
    // Row 4 is the first window row, so with the cursor there the paragraph's first line is
    // scrolled out of sight and there is nothing to compare.
    if (c.endRow > 4) {
      EXPECT_EQ(h.Text(c.endRow - 1, 2, 10), "aaaa bbbb ");
    }
  }
}

TEST(Reform, TheWindowIsRedrawnAndLaterLinesMoveUp) {
  Harness h("SMODE= 2\r\n");  // File mode: the window starts on row 16
  h.Start();
  SetLines(h, "one|two|three||after");
  PutCursor(h, 1, 16);
  h.Run("F4");
  EXPECT_EQ(Lines(h), "one two three||after|");
  EXPECT_EQ(h.Text(16, 2, 14), "one two three ");
  EXPECT_EQ(h.Text(17, 2, 6), Spaces(6));
  EXPECT_EQ(h.Text(18, 2, 6), "after ");
  EXPECT_EQ(h.Text(19, 2, 6), Spaces(6));
  // Five lines became three. The two slots given up must be emptied as well, which Lines() cannot
  // show because it stops at lineCount.
  EXPECT_EQ(h.doc.lines[4], "");
  EXPECT_EQ(h.doc.lines[5], "");
}

// Line 1 needs five lines at RM = 6; the document has room for two more.
void FillAlmostFull(Harness& h) {
  h.doc.lines[1] = "aaaa bbbb cccc dddd eeee";
  h.doc.lines[2] = "";
  for (int n = 3; n <= 98; ++n) h.doc.lines[static_cast<size_t>(n)] = "z";
  h.doc.lineCount = 98;
  PutCursor(h, 1, 4);
}

TEST(Reform, AFullDocumentStopsWrappingWithTheRestOnTheLastLine) {
  Harness h("SMODE= 3\r\nRITMG= 6\r\nFSIZE= 100\r\n");
  h.Start();
  FillAlmostFull(h);
  h.Run("F4");  // the run ends in the error box
  EXPECT_EQ(h.Text(19, 24, 13), "Document full");
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.doc.lines[1], "aaaa");
  EXPECT_EQ(h.doc.lines[2], "bbbb");
  EXPECT_EQ(h.doc.lines[3], "cccc dddd eeee");
  EXPECT_EQ(h.doc.lines[4], "");
  EXPECT_EQ(h.doc.lines[100], "z");
  EXPECT_EQ(h.cursor.currentLine, 3);
  EXPECT_EQ(h.cursor.cursorCol, 15);
  EXPECT_EQ(h.cursor.cursorRow, 6);
}

TEST(Reform, AFullDocumentIsReportedOnce) {
  Harness h("SMODE= 3\r\nRITMG= 6\r\nFSIZE= 100\r\n");
  h.Start();
  FillAlmostFull(h);
  h.Run("F4 Esc");
  // Two more breaks were wanted when the room ran out, but wrapping stops at the first failure, so
  // there is one tone and one Esc is enough to close the box.
  EXPECT_EQ(h.con.tones.size(), 1u);
  EXPECT_EQ(h.Text(19, 24, 13), Spaces(13));
  EXPECT_EQ(h.Text(6, 2, 15), "cccc dddd eeee ");
}

TEST(Reform, LinesFreedByTheJoinAreUsedForTheWrap) {
  Harness h("SMODE= 3\r\nRITMG= 10\r\nFSIZE= 100\r\n");
  h.Start();
  // The document is full from the start. The wrap needs two extra lines, and they exist only
  // because the join has already turned three lines into one; wrapping before joining would find
  // no room.
  h.doc.lines[1] = "aa";
  h.doc.lines[2] = "bb";
  h.doc.lines[3] = "cccc dddd eeee";
  for (int n = 4; n <= 100; ++n) h.doc.lines[static_cast<size_t>(n)] = "";
  // Text in the last slot shows whether the lines below the paragraph return to their old place
  // after moving up and down again.
  h.doc.lines[100] = "last";
  h.doc.lineCount = 100;
  PutCursor(h, 1, 4);
  h.Run("F4");  // "aa bb cccc dddd eeee": three lines in place of three
  EXPECT_EQ(h.con.tones.size(), 0u);
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.doc.lines[1], "aa bb");
  EXPECT_EQ(h.doc.lines[2], "cccc dddd");
  EXPECT_EQ(h.doc.lines[3], "eeee");
  EXPECT_EQ(h.doc.lines[100], "last");
}

TEST(Reform, RightMarginAtOrLeftOfTheLeftMarginDoesNothing) {
  const std::string abc = Spaces(9) + "abc", def = Spaces(9) + "def";
  // At LM = 10 and RM = 11 column 10 is the single usable one. "abc def" is cut after every letter
  // and its blank is dropped, which leaves six lines.
  std::string oneLetterLines;  // width 1: every letter on a line of its own
  for (char ch : std::string("abcdef")) oneLetterLines += Spaces(9) + ch + "|";
  struct Case {
    int right;
    std::string after;
  } cases[] = {
      {5, abc + "|" + def + "|"},
      {10, abc + "|" + def + "|"},
      {11, oneLetterLines},
      {20, abc + " def|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("right margin " + std::to_string(c.right));
    Harness h("SMODE= 3\r\n");
    h.Start();
    // Set after Start, directly in the settings, so the test gets exactly these values.
    h.settings.leftMargin = 10;  // as the ruler can leave them
    h.settings.rightMargin = c.right;
    SetLines(h, abc + "|" + def);
    PutCursor(h, 1, 4);
    h.cursor.cursorPos = 10;
    h.cursor.cursorCol = 10;
    h.Run("F4");
    EXPECT_EQ(Lines(h), c.after);
    const int endPos = static_cast<int>(h.doc.lines[static_cast<size_t>(h.cursor.currentLine)].size()) + 1;
    // With RM at or left of LM the cursor must not move either; otherwise it goes to the end of
    // the last line as usual. Neither outcome sounds a tone.
    EXPECT_EQ(h.cursor.cursorPos, c.right <= 10 ? 10 : endPos);
    EXPECT_EQ(h.con.tones.size(), 0u);
  }
}

// A long paragraph of words of every length: each line is as full as the margins allow, no word is lost,
// and the document after the paragraph follows it.
TEST(Reform, ALongParagraphFillsEveryLineAndKeepsEveryWord) {
  Harness h("SMODE= 3\r\nLEFMG= 6\r\nRITMG= 40\r\nFSIZE= 3000\r\n");
  h.Start();
  std::vector<std::string> words;
  // The count must stay a multiple of three, because the loop that builds the lines reads words[i
  // + 2].
  for (int i = 0; i < 2001; ++i) {  // three words a line
    // 7 and 13 have no common factor, so any 13 words in a row take all the lengths from 1 to 13:
    // 1, 8, 2, 9 and so on. The longest is well below the 34 columns between the margins, so no
    // word may be cut.
    words.push_back(std::string(static_cast<size_t>(1 + (i * 7) % 13), static_cast<char>('a' + i % 26)));
    // Every ninth word carries a code, which adds three stored characters but no width.
    if (i % 9 == 0) words.back() += kBold;
  }
  int n = 0;
  for (size_t i = 0; i < words.size(); i += 3)
    h.doc.lines[static_cast<size_t>(++n)] = Spaces(5) + words[i] + " " + words[i + 1] + " " + words[i + 2] + "  ";
  h.doc.lines[static_cast<size_t>(++n)] = "";
  h.doc.lines[static_cast<size_t>(++n)] = "tail";
  h.doc.lineCount = n;
  h.doc.lines[1] = Spaces(8) + h.doc.lines[1].substr(5);  // an indented first line
  PutCursor(h, 40, 10);
  h.Run("F4");

  // The loop below takes lineCount - 2 as the paragraph's last line, which holds only while the
  // separator and "tail" still close the document.
  ASSERT_EQ(h.doc.lines[static_cast<size_t>(h.doc.lineCount)], "tail");
  ASSERT_EQ(h.doc.lines[static_cast<size_t>(h.doc.lineCount - 1)], "");
  std::vector<std::string> found;
  for (int line = 1; line <= h.doc.lineCount - 2; ++line) {
    const std::string& s = h.doc.lines[static_cast<size_t>(line)];
    std::string visible = tarvex::VisibleText(s);
    SCOPED_TRACE("line " + std::to_string(line) + ": " + visible);
    EXPECT_LT(visible.size(), 40u);
    EXPECT_EQ(s.substr(0, line == 1 ? 8 : 5), Spaces(line == 1 ? 8 : 5));
    EXPECT_NE(s[line == 1 ? 8 : 5], ' ');
    std::istringstream in(s);
    std::string word, firstWord;
    while (in >> word) {
      if (firstWord.empty()) firstWord = tarvex::VisibleText(word);
      found.push_back(word);
    }
    if (line > 1) {  // the first word here did not fit on the line before
      std::string before = tarvex::VisibleText(h.doc.lines[static_cast<size_t>(line - 1)]);
      // The line before, a blank and this word must come to more than the 39 columns allowed.
      // After 36 visible characters a word of 3 makes 40 and has to wrap, while a word of 2 makes
      // 39 and should have stayed above.
      EXPECT_GE(before.size() + 1 + firstWord.size(), 40u);
    }
  }
  // Compares stored words in order, so a lost, repeated or split word fails, and so does a code
  // parted from its word.
  EXPECT_EQ(found, words);
  EXPECT_EQ(h.cursor.currentLine, h.doc.lineCount - 2);
}

TEST(Centre, PadsWithHalfTheRoomLeft) {
  // The pad is half of what the text leaves of RM - LM, rounded down, and is added to the left
  // margin's blanks. The default width is 77: "abc" gives (77 - 3) / 2 = 37 and "abcd" gives 73 /
  // 2 = 36. With margins 5 and 25 it is (20 - 4) / 2 = 8 after 4 margin blanks.
  struct Case {
    std::string name, config, before, after;
  } cases[] = {
      {"a blank line gets the margin and half the width", "", "", Spaces(38)},
      {"blanks only count as a blank line", "", "     ", Spaces(38)},
      {"three letters: pad 37", "", "abc", Spaces(37) + "abc"},
      {"blanks around the text are dropped first", "", "   abc      ", Spaces(37) + "abc"},
      {"an odd remainder is dropped", "", "abcd", Spaces(36) + "abcd"},
      {"codes count as printed characters", "", "ab" + kBold, Spaces(36) + "ab" + kBold},
      {"the margins from the configuration", "LEFMG= 5\r\nRITMG= 25\r\n", "abcd", Spaces(4 + 8) + "abcd"},
      {"a line longer than the width starts at the left margin", "LEFMG= 3\r\nRITMG= 10\r\n",
       " abcdefghijk", "  abcdefghijk"},
      {"text exactly the width: pad 0", "RITMG= 10\r\n", "abcdefghi", "abcdefghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n" + c.config);
    h.Start();
    // The neighbours are there to show that F6 changes the cursor line alone and does not join as
    // F4 does.
    SetLines(h, "above|" + c.before + "|below");
    PutCursor(h, 2, 5);
    h.Run("F6");
    EXPECT_EQ(Lines(h), "above|" + c.after + "|below|");
    EXPECT_EQ(h.cursor.cursorPos, static_cast<int>(c.after.size()) + 1);
    // Position and column part where the text holds a code: 36 blanks, "ab" and a three-character
    // code give position 42 but column 39.
    EXPECT_EQ(h.cursor.cursorCol, static_cast<int>(tarvex::VisibleText(c.after).size()) + 1);
    std::string shown = tarvex::VisibleText(c.after);
    // One column more than the text is read, to catch old characters left behind it.
    EXPECT_EQ(h.Text(5, 2, static_cast<int>(shown.size()) + 1), shown + " ");
    EXPECT_EQ(h.con.screen().cursorCol, h.cursor.cursorCol + 1);
  }
}

TEST(Centre, RightMarginLeftOfTheLeftMarginPutsTheTextAtTheLeftMargin) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  // The width is negative here, 5 - 10. Unlike F4, which leaves the text alone with such margins,
  // F6 still trims the blanks and places the text, with a pad of 0.
  h.settings.leftMargin = 10;
  h.settings.rightMargin = 5;
  SetLines(h, "  abc ");
  PutCursor(h, 1, 4);
  h.Run("F6");
  EXPECT_EQ(h.doc.lines[1], Spaces(9) + "abc");
  EXPECT_EQ(h.cursor.cursorCol, 13);
}

TEST(Centre, LineModeCentresTheTypewriterLineWithoutPrinting) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Type("abc");
  h.Run("F6");
  EXPECT_EQ(h.doc.lines[7], Spaces(37) + "abc");
  EXPECT_EQ(h.cursor.cursorCol, 41);
  EXPECT_EQ(h.Text(22, 2, 41), Spaces(37) + "abc ");
  // Centring rewrites the line while it is still being typed, so nothing may reach the printer
  // yet.
  EXPECT_EQ(h.Printed(), "");
  h.Type("d");  // typing goes on at the end
  EXPECT_EQ(h.doc.lines[7], Spaces(37) + "abcd");
}

TEST(Reform, IgnoredInLineMode) {
  Harness h("SMODE= 1\r\nRITMG= 10\r\n");
  h.Start();
  h.Type("ab");
  // Text directly above the typed line, with no blank line between: a reform would join the two
  // into "cd ab", so unchanged lines prove that F4 did nothing.
  h.doc.lines[6] = "cd";
  h.Run("F4");
  EXPECT_EQ(h.doc.lines[6], "cd");
  EXPECT_EQ(h.doc.lines[7], "ab");
  EXPECT_EQ(h.cursor.cursorCol, 3);
}

}  // namespace
}  // namespace tarvex_test
