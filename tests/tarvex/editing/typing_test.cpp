// Typing, word wrap, Tab, Enter, the delete keys and Line mode output.
#include <gtest/gtest.h>

#include "console/pure/failure.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/screen/modes.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

// Three bytes in a stored line but no width on the screen. Behind such a code cursorPos, which
// counts bytes, runs three ahead of cursorCol, which counts columns: in "a" + code + "xb" the x is
// at position 5 and column 2.
const std::string kBoldCode = std::string(1, kEffectMarker) + '\x05' + kEffectMarker;

std::string Lines(const Harness& h) {
  std::string out;
  for (int n = 1; n <= h.doc.lineCount; ++n) out += h.doc.lines[n] + "|";
  return out;
}

TEST(Typing, InsertAndOvertypeWithTheStatusFollowing) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  h.Type("hello");
  EXPECT_EQ(h.doc.lines[1], "hello");
  EXPECT_EQ(h.Text(16, 2, 6), "hello ");
  EXPECT_EQ(h.Text(1, 49, 4), "   6");
  h.Run("Home");
  h.Type("J");
  EXPECT_EQ(h.doc.lines[1], "Jello");  // overtype
  h.Run("Ins");
  h.Type("ab");
  EXPECT_EQ(h.doc.lines[1], "Jabello");
  EXPECT_EQ(h.cursor.cursorCol, 4);
  EXPECT_EQ(h.con.screen().cursorCol, 5);
}

TEST(Typing, OvertypeOnACodeReplacesTheCharacterAfterItAndKeepsTheCode) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.doc.lines[1] = "a" + kBoldCode + "xb";
  // Position 2 is the opening marker, while column 2 is where the x is displayed. Overtyping must
  // step over all three bytes of the code, or the marker pair would be broken.
  h.cursor.cursorPos = 2;  // on the code
  h.cursor.cursorCol = 2;
  h.Type("Y");
  EXPECT_EQ(h.doc.lines[1], "a" + kBoldCode + "Yb");
  EXPECT_EQ(h.cursor.cursorCol, 3);
  EXPECT_EQ(h.Text(4, 2, 3), "aYb");
}

TEST(Typing, InsertOnACodeGoesBeforeTheCode) {
  // INSRT= starts the program in insert mode, so no Ins key is needed before the letter.
  Harness h("INSRT=\r\n");
  h.Start();
  h.doc.lines[1] = "a" + kBoldCode + "x";
  h.cursor.cursorPos = 2;
  h.cursor.cursorCol = 2;
  h.Type("Z");
  EXPECT_EQ(h.doc.lines[1], "aZ" + kBoldCode + "x");
}

TEST(WordWrap, RightMarginTenCases) {
  // With the right margin at 10 a wrapped line keeps at most nine characters. The blank at the
  // break is dropped: "abc defghi" becomes "abc" and "defghi", with the cursor behind the six
  // moved letters at column 7.
  struct Case {
    std::string_view name, typed, lines;
    int line, col;
  } cases[] = {
      {"the word crossing the margin moves", "abc defghi", "abc|defghi|", 2, 7},
      {"the next letter continues it", "abc defghij", "abc|defghij|", 2, 8},
      {"no blank: the tenth letter starts the new line", "abcdefghij", "abcdefghi|j|", 2, 2},
      {"a blank typed at the margin", "abcdefghi k", "abcdefghi|k|", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 2\r\nRITMG= 10\r\n");
    h.Start();
    h.Type(c.typed);
    EXPECT_EQ(Lines(h), c.lines);
    EXPECT_EQ(h.cursor.currentLine, c.line);
    EXPECT_EQ(h.cursor.cursorCol, c.col);
    EXPECT_EQ(h.cursor.cursorRow, 16 + c.line - 1);
  }
}

TEST(WordWrap, WithoutABlankTheCursorStaysBehindTheTypedCharacter) {
  Harness h("SMODE= 2\r\nRITMG= 10\r\n");
  h.Start();
  h.doc.lines[1] = "abcdefghijklmnop";
  h.cursor.cursorPos = h.cursor.cursorCol = 15;
  h.Type("X");  // overtype far past the margin: the line is cut at the margin column
  // X replaces the o at position 15, then the first nine characters stay and "jklmnXp" moves down.
  // X is the sixth character there, so the cursor behind it is at column 7.
  EXPECT_EQ(Lines(h), "abcdefghi|jklmnXp|");
  EXPECT_EQ(h.cursor.cursorCol, 7);

  // The ruler's L one column right of the right margin: each character typed wraps the line, and none is lost.
  Harness m("SMODE= 2\r\nRITMG= 20\r\n");
  m.Start();
  // From column 1, nineteen steps lead to column 20 and one more to 21, where L sets the left
  // margin. The assertion on leftMargin guards this route through the menu, since the rest of the
  // test depends on it.
  std::string ruler = "Esc O T ";
  for (int i = 0; i < 19; ++i) ruler += "Right ";
  m.Run(ruler + "C Right L Esc");
  ASSERT_EQ(m.settings.leftMargin, 21);
  m.Type("ab");
  // Each wrap leaves 19 blanks behind and carries the rest below 20 new margin blanks. Typing a
  // makes 21 characters, of which " a" moves; typing b makes 23, of which "  ab" moves. The last
  // line thus has 24 characters and the cursor is at column 25.
  const std::string kept(19, ' ');
  EXPECT_EQ(Lines(m), kept + "|" + kept + "|" + std::string(20, ' ') + "  ab|");
  EXPECT_EQ(m.cursor.cursorCol, 25);
}

TEST(WordWrap, KeepsTheLeftMarginOnTheNewLine) {
  Harness h("SMODE= 3\r\nLEFMG= 3\r\nRITMG= 12\r\n");
  h.Start();
  h.Type("one two three");
  // The new line gets its own two margin blanks before the carried word, so "  three" is seven
  // characters long and the cursor stands at column 8.
  EXPECT_EQ(Lines(h), "  one two|  three|");
  EXPECT_EQ(h.cursor.cursorCol, 8);
  EXPECT_EQ(h.Text(5, 2, 8), "  three ");
}

TEST(WordWrap, AFullDocumentRefusesTheWrapAndKeepsTheLine) {
  Harness h("SMODE= 2\r\nRITMG= 10\r\nFSIZE= 100\r\n");
  h.Start();
  h.doc.lineCount = 100;
  h.doc.lines[1] = "abc defgh";
  h.cursor.cursorPos = h.cursor.cursorCol = 10;
  h.Run("i Esc");
  EXPECT_EQ(h.doc.lines[1], "abc defgh");
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.cursor.cursorCol, 10);
  EXPECT_EQ(h.con.tones.size(), 1u);
}

TEST(Tab, InsertsBlanksToTheNextStop) {
  Harness h("SMODE= 2\r\nTBPOS= 009,020\r\n");
  h.Start();
  h.Type("ab");
  h.Run("Tab");
  // The cursor is at column 3 after "ab", so six blanks bring it to the stop at 9. The next Tab
  // adds eleven to reach 20, which gives the 17 blanks behind "ab" in the last check.
  EXPECT_EQ(h.doc.lines[1], "ab      ");
  EXPECT_EQ(h.cursor.cursorCol, 9);
  h.Run("Tab Tab");  // the second finds no stop after 20
  EXPECT_EQ(h.cursor.cursorCol, 20);
  EXPECT_EQ(h.cursor.advance, 1);
  h.Run("Home");
  h.Run("Tab");  // overtype mode too: the blanks are inserted
  EXPECT_EQ(h.doc.lines[1], std::string(8, ' ') + "ab" + std::string(17, ' '));
}

TEST(Enter, SplitsTheLineAtTheCursorWithTheMarginBlanks) {
  Harness h("SMODE= 3\r\nLEFMG= 3\r\n");
  h.Start();
  h.Type("abcdef");
  // Three steps left from column 9 put the cursor on the d at column 6, and the two margin blanks
  // are put before the part that moves down.
  h.Run("Left Left Left Enter");
  EXPECT_EQ(Lines(h), "  abc|  def|");
  EXPECT_EQ(h.cursor.currentLine, 2);
  EXPECT_EQ(h.cursor.cursorCol, 3);
  EXPECT_EQ(h.cursor.cursorRow, 5);
  EXPECT_EQ(h.Text(5, 2, 6), "  def ");
}

TEST(Enter, AFullDocumentRefusesIt) {
  Harness h("SMODE= 2\r\nFSIZE= 100\r\n");
  h.Start();
  h.doc.lineCount = 100;
  h.doc.lines[1] = "keep";
  h.Run("End Enter");
  // Run returns with the error box still open, so its text can be read before Esc closes it.
  EXPECT_EQ(h.Text(19, 24, 13), "Document full");
  h.Run("Esc");
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.doc.lines[1], "keep");
}

TEST(Backspace, RemovesJoinsAndAsksForCodes) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  h.Type("ab");
  h.Run("Enter");
  h.Type("cd");
  h.Run("Bksp");
  EXPECT_EQ(Lines(h), "ab|c|");
  h.Run("Home Bksp");  // at the margin: joined to the previous line
  EXPECT_EQ(Lines(h), "abc|");
  // The cursor lands on the seam, just behind the two characters the previous line had before the
  // join.
  EXPECT_EQ(h.cursor.cursorCol, 3);
  EXPECT_EQ(h.cursor.currentLine, 1);
  EXPECT_EQ(h.Text(16, 2, 4), "abc ");
}

// Left margin 5 means up to four leading blanks are dropped, and the dropping ends at the first
// text character. A code has no width, so it neither ends the run nor uses up a column: two blanks
// on each side of it make the four that go.
TEST(Backspace, AtTheMarginDropsOnlyTheMarginBlanksOfTheJoinedLine) {
  struct Case {
    std::string name, second, joined;
  } cases[] = {
      {"text within the margin is kept", "abcdefg", "firstabcdefg"},
      {"the margin blanks go", "    abc", "firstabc"},
      {"fewer blanks than the margin, then text", "  abc", "firstabc"},
      {"a blank after text within the margin is text", "a bc", "firsta bc"},
      {"a code among the margin blanks stays", "  " + kBoldCode + "  abc", "first" + kBoldCode + "abc"},
      {"a code at the start stays whole", kBoldCode + "abcdefg", "first" + kBoldCode + "abcdefg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 2\r\nLEFMG= 5\r\n");
    h.Start();
    h.doc.lines[1] = "first";
    h.doc.lines[2] = c.second;
    h.doc.lineCount = 2;
    h.Run("Down Home Bksp");
    EXPECT_EQ(Lines(h), c.joined + "|");
    EXPECT_EQ(h.cursor.currentLine, 1);
    EXPECT_EQ(h.cursor.cursorCol, 6);
  }
}

TEST(Backspace, AfterACodeAsksAndNKeepsItYRemovesIt) {
  for (char answer : {'n', 'Y'}) {
    SCOPED_TRACE(answer);
    Harness h("SMODE= 2\r\n");
    h.Start();
    h.doc.lines[1] = "a" + kBoldCode + "xb";
    h.cursor.cursorPos = 5;  // on x, just after the code
    h.cursor.cursorCol = 2;
    // A second program with the same line and cursor is stopped at the open question, so that its
    // text can be checked without disturbing the key sequence of h.
    Harness asking("SMODE= 2\r\n");
    asking.Start();
    asking.doc.lines[1] = h.doc.lines[1];
    asking.cursor = h.cursor;
    asking.Run("Bksp");
    EXPECT_EQ(asking.Text(2, 50, 20), "Delete BLDON Y/N >  ");
    EXPECT_TRUE(asking.con.screen().cursorVisible);

    // Neither q nor Enter is an answer, so the question must still be waiting when the last letter
    // arrives. After Y the three bytes are gone and x moves from position 5 to 2, while its column
    // stays 2.
    h.Run(std::string("Bksp q Enter ") + answer);
    EXPECT_EQ(h.Text(2, 50, 20), std::string(20, ' '));
    EXPECT_EQ(h.cursor.cursorCol, 2);
    if (answer == 'n') {
      EXPECT_EQ(h.doc.lines[1], "a" + kBoldCode + "xb");
      EXPECT_EQ(h.cursor.cursorPos, 5);
    } else {
      EXPECT_EQ(h.doc.lines[1], "axb");
      EXPECT_EQ(h.cursor.cursorPos, 2);
    }
  }
}

TEST(Delete, CharactersCodesAndJoins) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  h.doc.lines[1] = "a" + kBoldCode + "xb";
  h.doc.lines[2] = "next";
  h.doc.lineCount = 2;
  h.Run("Del");
  EXPECT_EQ(h.doc.lines[1], kBoldCode + "xb");
  h.Run("Del y");  // on the code
  // The y answers the question for the code, and all three of its bytes go together.
  EXPECT_EQ(h.doc.lines[1], "xb");
  h.Run("End Del");
  EXPECT_EQ(Lines(h), "xbnext|");
  h.Run("End Del");  // the last line: nothing
  EXPECT_EQ(Lines(h), "xbnext|");
}

TEST(DeleteKeys, F1ShiftF1AndAltF1) {
  Harness h("SMODE= 3\r\nLEFMG= 3\r\n");
  h.Start();
  h.doc.lines[1] = "  first line" + kBoldCode;
  h.doc.lines[2] = "  second";
  h.doc.lineCount = 2;
  h.cursor.cursorPos = h.cursor.cursorCol = 8;
  // Column 8 is the blank behind "first". F1 removes everything from there on, including the code
  // at the end, without asking about it.
  h.Run("F1");
  EXPECT_EQ(h.doc.lines[1], "  first");
  h.Run("Shift-F1");
  EXPECT_EQ(Lines(h), "  second|");
  EXPECT_EQ(h.cursor.cursorCol, 3);
  h.Run("Shift-F1");  // the last line is blanked to the margin, not removed
  EXPECT_EQ(Lines(h), "  |");

  h.doc.lines[1] = "  text";
  h.Run("Alt-F1 x");
  EXPECT_EQ(Lines(h), "  text|");
  // This separate program is left at the open question to check its box; h goes on to confirm the
  // deletion below.
  Harness asked("SMODE= 3\r\n");
  asked.Start();
  asked.Run("Alt-F1");
  EXPECT_EQ(asked.Text(9, 39, 30), "Delete document in memory? Y/N");
  EXPECT_EQ(asked.Attr(9, 39), 0x38);
  h.Run("Alt-F1 y");
  EXPECT_EQ(Lines(h), "  |");
  EXPECT_EQ(h.cursor.currentLine, 1);
  EXPECT_EQ(h.Text(8, 37, 34), std::string(34, ' '));
}

TEST(DeleteDocument, TakesTheCapacityOfAReloadedConfiguration) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  // Only the settings change here. The document keeps its own capacity, which takes over the new
  // value when Alt-F1 sets the document up again.
  h.settings.capacity = 200;
  h.Run("Alt-F1 Y");
  EXPECT_EQ(h.doc.capacity, 200);
}

TEST(LineMode, PrintsFinishedLinesWithTheStartMacroOnce) {
  Harness h("SMODE= 1\r\nLEFMG= 3\r\nSTART= 027,064\r\n");
  h.Start();
  h.Type("hello");
  h.Run("Enter");
  // The START values 27 and 64 are the bytes ESC and "@". They precede the first printed line
  // only, as the second Enter shows.
  EXPECT_EQ(h.Printed(), "\x1b@  hello\r\n");
  EXPECT_EQ(h.doc.lines[6], "  hello");
  EXPECT_EQ(h.Text(21, 2, 8), "  hello ");
  EXPECT_EQ(h.cursor.cursorCol, 3);
  h.Run("Enter");  // an empty line: the margin blanks, CR LF
  EXPECT_EQ(h.Printed(), "\x1b@  hello\r\n  \r\n");
  EXPECT_EQ(h.Text(20, 2, 8), "  hello ");
}

TEST(LineMode, EnterInsideTheLineDoesNothing) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Type("abc");
  h.Run("Left Enter");
  // The cursor is on the c, not behind the last character, so nothing is printed and the line
  // stays in place for editing.
  EXPECT_EQ(h.Printed(), "");
  EXPECT_EQ(h.doc.lines[7], "abc");
}

TEST(LineMode, TheSeventySeventhCharacterLine) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Type(std::string(77, 'a'));
  h.Run("Left");
  h.Run("b");  // full line, cursor inside
  EXPECT_EQ(h.Text(19, 24, 21), "End of line in mode 1");
  // A new program is used because h still has the error box open.
  Harness e("SMODE= 1\r\n");
  e.Start();
  e.Type(std::string(77, 'a'));
  e.Run("Left b Esc End");
  EXPECT_EQ(e.doc.lines[7], std::string(77, 'a'));
  e.Type("z");  // at the end the 78th character prints the line
  EXPECT_EQ(e.Printed(), std::string(77, 'a') + "z\r\n");
  EXPECT_EQ(e.doc.lines[7], "");
  EXPECT_EQ(e.doc.lines[6], std::string(77, 'a') + "z");
}

TEST(LineMode, AWordCrossingTheMarginIsCarriedToTheNextLine) {
  Harness h("SMODE= 1\r\nRITMG= 10\r\n");
  h.Start();
  h.Type("abc defghij");
  // Unlike the wrap in the screen modes, the blank before the carried word stays at the end of the
  // printed line. The seven letters of "defghij" move to the new line, so the cursor is at column
  // 8.
  EXPECT_EQ(h.Printed(), "abc \r\n");
  EXPECT_EQ(h.doc.lines[6], "abc ");
  EXPECT_EQ(h.doc.lines[7], "defghij");
  EXPECT_EQ(h.cursor.cursorCol, 8);
}

TEST(LineMode, BellPositionsSoundTwoTonesEvenWithNobep) {
  Harness h("SMODE= 1\r\nNOBEP=\r\n");
  h.Start();
  // The ruler is indexed from 0, so entry 4 is column 5, which the cursor reaches after the fourth
  // letter.
  h.settings.ruler[4] = 14;  // a bell at column 5
  h.Type("abcd");
  EXPECT_EQ(h.con.tones, (std::vector<console::ToneRecord>{{2000, 220}, {1500, 220}}));
}

TEST(LineMode, TabRefusedWhenTheLineWouldBeTooLong) {
  Harness h("SMODE= 1\r\nRITMG= 20\r\nTBPOS= 015\r\n");
  h.Start();
  h.Type("abcdefghijklmnop");
  // From column 1 to the stop at 15 takes 14 blanks. With the 16 letters that makes 30 characters,
  // well past the right margin at 20.
  h.Run("Home Tab");
  EXPECT_EQ(h.Text(19, 24, 13), "Line too long");
}

TEST(LineMode, APrinterFailureReachesTheTrapAndTheLineIsNotPrintedAgain) {
  // The printer is pointed at a path that does not exist, so the first attempt to print fails.
  Harness h("SMODE= 1\r\n", {{"VARN_LPT1", "/dev/nonexistent-lp9"}});
  h.Start();
  h.Type("lost?");
  h.Run("Enter Esc");
  EXPECT_EQ(h.doc.lines[6], "lost?");  // it scrolled up: the next Enter prints the new line only
  EXPECT_EQ(h.doc.lines[7], "");
  EXPECT_EQ(h.con.tones.size(), 1u);
  h.Type("x");
  EXPECT_EQ(h.doc.lines[7], "x");
}

TEST(LineMode, ThePrinterFailureMessageCarriesItsNumber) {
  Harness h("SMODE= 1\r\n", {{"VARN_LPT1", "/dev/nonexistent-lp9"}});
  h.Start();
  h.Type("x");
  // No Esc follows, so the error box is still on the screen when its text is read.
  h.Run("Enter");
  EXPECT_EQ(h.Text(19, 24, 37), "UNDOCUMENTED ERROR  152 write to me! ");
}

TEST(Editing, LinesWithALoneMarkerNeverHang) {
  // A marker without its partner at the start, in the middle and at the end of a line. Any scan
  // for the closing marker has to stop at the line end, otherwise this test would not return.
  const std::string lines[] = {std::string(1, kEffectMarker) + "abc", "ab" + std::string(1, kEffectMarker) + "cd",
                               "abc" + std::string(1, kEffectMarker)};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Harness h("SMODE= 2\r\n");
    h.Start();
    h.doc.lines[1] = line;
    h.doc.lines[2] = line;
    h.doc.lineCount = 2;
    // The n after Del and Bksp answers the question about a code if one appears, and is typed as
    // text otherwise. The exact text is therefore not checked, only that all keys are processed
    // and at least one line remains.
    h.Run("x Ins y Ins End z Home Del n Bksp n End Bksp n Left Left Right Right Ctrl-Left Ctrl-Right Tab F1 Enter");
    h.Run("Down Up End Del Shift-F1 PgDn PgUp");
    EXPECT_GE(h.doc.lineCount, 1);
  }
}

}  // namespace
}  // namespace tarvex_test
