// The tabs and margins ruler editor and the extended-character picker.
#include <gtest/gtest.h>

#include "console/pure/headless.h"
#include "tarvex/editing/ruler_editor.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

// The ruler as a readable string: L left mark, R right mark, - rule, T tab, B bell, blank.
std::string Marks(const std::string& ruler) {
  std::string out;
  for (char c : ruler) {
    switch (static_cast<unsigned char>(c)) {
      case 192: out += 'L'; break;
      case 217: out += 'R'; break;
      case 196: out += '-'; break;
      case 197: out += 'T'; break;
      case 14: out += 'B'; break;
      default: out += c == ' ' ? ' ' : '?';
    }
  }
  return out;
}

std::string Rule(int n) { return std::string(static_cast<size_t>(n), '-'); }

std::string Moves(std::string_view key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(key) + " ";
  return out;
}

TEST(RulerEditor, KeysChangeTheMarksAndTheMargins) {
  struct Case {
    std::string name;
    std::string keys;  // after "Esc O T"; ESC ends the editor
    std::string ruler;
    int left, right;
  } cases[] = {
      {"T at 9", Moves("Right", 8) + "T Esc", "L" + Rule(7) + "T" + Rule(68) + "R", 1, 78},
      {"C removes a tab", Moves("Right", 8) + "T C Esc", "L" + Rule(76) + "R", 1, 78},
      {"B sets a bell", Moves("Right", 4) + "B Esc", "L" + Rule(3) + "B" + Rule(72) + "R", 1, 78},
      {"L at 10", Moves("Right", 9) + "L Esc", std::string(9, ' ') + "L" + Rule(67) + "R", 10, 78},
      {"L at 76 does nothing", Moves("Right", 75) + "L Esc", "L" + Rule(76) + "R", 1, 78},
      {"Left drags the left margin", Moves("Right", 9) + "L Left Left Esc",
       std::string(7, ' ') + "L" + Rule(69) + "R", 8, 78},
      {"Left at column 1 does nothing", "Left Left Esc", "L" + Rule(76) + "R", 1, 78},
      {"Right pushes the right margin", Moves("Right", 79) + "Esc", "L" + Rule(78) + "R", 1, 80},
      {"R sets the right margin", Moves("Right", 39) + "R Esc", "L" + Rule(38) + "R", 1, 40},
      {"Left from the left margin mark drags it along", Moves("Right", 19) + "L " + Moves("Left", 10) + "R Esc",
       std::string(9, ' ') + "R", 10, 10},
      {"C on a margin mark keeps the margin", "C Esc", "-" + Rule(76) + "R", 1, 78},
      {"T on the right mark", Moves("Right", 77) + "T Esc", "L" + Rule(76) + "T", 1, 78},
      {"F1 shows the help and any key closes it", "F1 x Esc", "L" + Rule(76) + "R", 1, 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n");
    h.Start();
    h.Run("Esc O T " + c.keys);
    EXPECT_EQ(Marks(h.settings.ruler), c.ruler);
    EXPECT_EQ(h.settings.leftMargin, c.left);
    EXPECT_EQ(h.settings.rightMargin, c.right);
    EXPECT_EQ(h.Text(2, 2, 12), std::string(12, ' '));  // "F1 for help" erased
  }
}

TEST(RulerEditor, MarksThatAreNotTheMarginStayWhereTheyAre) {
  // The margin mark stands at 20 while the left margin is 5: the editor starts at column 5.
  Harness stray("SMODE= 3\r\nLEFMG= 20\r\nTBPOS= \r\nLEFMG= 5\r\n");
  stray.Start();
  stray.Run("Esc O T " + Moves("Right", 5) + "L Esc");
  EXPECT_EQ(Marks(stray.settings.ruler), std::string(9, ' ') + "L" + std::string(9, ' ') + "L" + Rule(57) + "R");
  EXPECT_EQ(stray.settings.leftMargin, 10);
  // R left of the left margin is taken: the right margin then lies left of the left margin.
  Harness left("SMODE= 3\r\nLEFMG= 20\r\n");
  left.Start();
  left.Run("Esc O T " + Moves("Left", 10) + "R Esc");
  EXPECT_EQ(Marks(left.settings.ruler), "L" + Rule(8) + "R");
  EXPECT_EQ(left.settings.leftMargin, 20);
  EXPECT_EQ(left.settings.rightMargin, 10);
}

TEST(RulerEditor, LPastTheEndOfTheRulerSetsTheLeftMarginThere) {
  struct Case {
    std::string name;
    std::string keys;  // after "Esc O T" on the ruler of RITMG= 20; ESC ends the editor
    std::string ruler;
    int left;
  } cases[] = {
      {"one column past the end", Moves("Right", 19) + "C Right L Esc", std::string(20, ' ') + "L", 21},
      {"further on", Moves("Right", 19) + "C " + Moves("Right", 5) + "L Esc", std::string(24, ' ') + "L", 25},
      {"at 76 nothing", Moves("Right", 19) + "C " + Moves("Right", 56) + "L Esc", "L" + Rule(19), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\nRITMG= 20\r\nTBPOS= 000\r\n");
    h.Start();
    h.Run("Esc O T " + c.keys);
    EXPECT_EQ(Marks(h.settings.ruler), c.ruler);
    EXPECT_EQ(h.settings.leftMargin, c.left);
    EXPECT_EQ(h.settings.rightMargin, 20);
  }
}

// Margins that the editor put on one column, or the right one left of the left one, and then Load config of a
// file with TBPOS: the ruler is built for them as the editor shows it, and the lines after TBPOS are read.
TEST(RulerEditor, LoadConfigAfterMarginsOnOneColumnBuildsTheRuler) {
  struct Case {
    std::string name;
    std::string keys;  // after "Esc O T"; ESC ends the editor
    std::string ruler;
    int left, right;
  } cases[] = {
      {"R then L on column 2", "Right R L Esc", " L", 2, 2},
      {"R on column 1", "R Esc", "L", 1, 1},
      {"R left of the left margin", Moves("Right", 19) + "L C " + Moves("Left", 10) + "R Esc",
       std::string(19, ' ') + "L", 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\nTBPOS= 002,005\r\nNOLIN= 33\r\n");
    h.indexErrors = tarvex::IndexErrors::Trapped;  // as users run it
    h.Start();
    h.Run("Esc O T " + c.keys);
    ASSERT_EQ(h.settings.leftMargin, c.left);
    ASSERT_EQ(h.settings.rightMargin, c.right);
    h.settings.linesPerPage = 54;
    std::string box;  // the top row of an error box, should one come up
    h.con.onShow = [&](const console::Screen& s) {
      for (int row = 1; row <= 25 && box.empty(); ++row)
        if (s.Row(row).find(" Error ") != std::string::npos) box = s.Row(row);
    };
    h.Run("Esc O L Enter");
    EXPECT_EQ(box, "");
    EXPECT_EQ(Marks(h.settings.ruler), c.ruler);
    EXPECT_EQ(h.settings.linesPerPage, 33);  // the line after TBPOS was read
    EXPECT_EQ(h.Text(24, 2, static_cast<int>(c.ruler.size())), h.settings.ruler);
  }
}

TEST(RulerEditor, TheScreenWhileEditing) {
  Harness h("SMODE= 3\r\nLEFMG= 5\r\n");
  h.Start();
  h.Run("Esc O T Right Right T");
  EXPECT_EQ(h.Text(2, 3, 11), "F1 for help");
  EXPECT_EQ(h.Text(1, 49, 4), "   7");
  EXPECT_EQ(h.Attr(1, 49), 0x41);
  EXPECT_EQ(h.Text(24, 8, 1), "\xc5");
  const auto& s = h.con.screen();
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorCol, 8);
  EXPECT_EQ(h.Text(6, 2, 34), std::string(34, ' '));  // the menus gave the area back

  Harness help("SMODE= 3\r\n");
  help.Start();
  help.Run("Esc O T F1");
  EXPECT_EQ(help.Text(7, 15, 53), "Use  the  cursor keys to move along the  ruler  line.");
  EXPECT_EQ(help.Text(13, 15, 26), "Press any key to continue.");
  EXPECT_EQ(help.Attr(7, 15), 0x38);
}

TEST(RulerEditor, AfterEscTheCursorAndWindowComeBack) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Type("some text");
  h.Run("Esc O T " + Moves("Right", 90) + "Esc");  // the view scrolled with the ruler column
  EXPECT_EQ(h.cursor.cursorCol, 10);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.Text(4, 2, 9), "some text");
  EXPECT_EQ(h.settings.rightMargin, 91);  // each Right on the right mark pushed it one further
}

TEST(RulerUsers, TabFindsAStopAtTheRightMarginAndTheBellRings) {
  Harness h("SMODE= 2\r\nRITMG= 20\r\n");
  h.Start();
  h.Run("Esc O T " + Moves("Right", 19) + "T Esc Tab");
  EXPECT_EQ(h.cursor.cursorCol, 20);
  Harness bell("SMODE= 1\r\n");
  bell.Start();
  bell.Run("Esc O T " + Moves("Right", 4) + "B Esc");
  bell.Type("abcd");
  EXPECT_EQ(bell.con.tones, (std::vector<console::ToneRecord>{{2000, 220}, {1500, 220}}));
}

TEST(CharacterPicker, ScrollsThrough127To254AndTypesTheChoice) {
  struct Case {
    std::string_view keys;
    int shown;
  } cases[] = {
      {"", 127}, {"Down", 254}, {"Down Up", 127}, {"Up Up Up", 130}, {"Down Down", 253}, {"Left x Enter", 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    Harness h("SMODE= 3\r\n");
    h.Start();
    h.Run(std::string("F2 ") + std::string(c.keys));
    if (std::string_view(c.keys).find("Enter") == std::string_view::npos) {
      EXPECT_EQ(static_cast<unsigned char>(h.Text(8, 68, 1)[0]), c.shown);
      EXPECT_EQ(h.Text(7, 67, 3), "\xc9\xcd\xbb");
      EXPECT_EQ(h.Text(9, 67, 3), "\xc8\xcd\xbc");
      EXPECT_EQ(h.Text(7, 10, 15), "Upper Ascii Set");
      EXPECT_EQ(h.Attr(7, 10), 0x41);
    }
  }
  Harness typed("SMODE= 3\r\n");
  typed.Start();
  typed.Run("F2 Up Up Up Enter");
  EXPECT_EQ(typed.doc.lines[1], "\x82");  // é
  EXPECT_EQ(typed.cursor.cursorCol, 2);
  EXPECT_EQ(typed.Text(6, 8, 65), std::string(65, ' '));  // the box is gone
  EXPECT_EQ(typed.Text(4, 2, 1), "\x82");
  Harness escaped("SMODE= 3\r\n");
  escaped.Start();
  escaped.Run("F2 Up Esc");
  EXPECT_EQ(escaped.doc.lines[1], "");
}

TEST(CharacterPicker, InLineModeThePickedCharacterIsPrintedWithTheLine) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Run("F2 Up Up Up Enter");
  h.Run("Enter");
  EXPECT_EQ(h.Printed(), "\x82\r\n");
}

}  // namespace
}  // namespace tarvex_test
