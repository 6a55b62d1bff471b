// Boxes, the field editor and the entry boxes.
#include <gtest/gtest.h>

#include "console/pure/headless.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/modes.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::Colours;
using tarvex::EntryKind;

// A box is given as top, bottom, left, right: {7, 10, 14, 36} covers rows 7 to 10 and 23 columns,
// which is 21 between the two corners. Row 11 stays blank, so nothing is drawn beneath the frame,
// and drawing hides the cursor.
TEST(DrawBox, DoubleLinesAroundBlanksInTheGivenPair) {
  Harness h;
  h.Start();
  tarvex::DrawBox(h.p, {7, 10, 14, 36}, Colours::PullDown);
  std::string dbl(21, '\xcd');
  EXPECT_EQ(h.Text(7, 14, 23), "\xc9" + dbl + "\xbb");
  EXPECT_EQ(h.Text(8, 14, 23), "\xba" + std::string(21, ' ') + "\xba");
  EXPECT_EQ(h.Text(9, 14, 23), "\xba" + std::string(21, ' ') + "\xba");
  EXPECT_EQ(h.Text(10, 14, 23), "\xc8" + dbl + "\xbc");
  EXPECT_EQ(h.Attr(8, 20), 0x62);  // 2 on 14, shown on 6
  EXPECT_EQ(h.Text(11, 14, 23), std::string(23, ' '));
  EXPECT_FALSE(h.con.screen().cursorVisible);
}

// The box spans rows 12 to 17 and so covers row 15, which holds the separator in Line and File
// mode but text in Screen mode. Closing has to redraw whichever belongs there.
TEST(CloseBox, RestoresTheSeparatorOutsideScreenModeOnly) {
  for (int mode : {tarvex::kLineMode, tarvex::kFileMode, tarvex::kScreenMode}) {
    SCOPED_TRACE(mode);
    Harness h("SMODE= " + std::to_string(mode) + "\r\n");
    h.Start();
    // Full lines of x make a gap left by the box visible in every column it covered.
    for (int n = 1; n <= 30; ++n) h.doc.lines[n] = std::string(78, 'x');
    h.doc.lineCount = 30;
    if (mode != tarvex::kLineMode) {
      h.cursor.currentLine = 20;
      h.cursor.cursorRow = 16;
    }
    tarvex::DrawBox(h.p, {12, 17, 10, 40}, Colours::Dialog);
    tarvex::CloseBox(h.p, {12, 17, 10, 40});
    if (mode == tarvex::kScreenMode) {
      EXPECT_EQ(h.Text(15, 10, 31), std::string(31, 'x'));
      EXPECT_EQ(h.Text(12, 10, 31), std::string(31, 'x'));
    } else {
      EXPECT_EQ(h.Row(15), "\xd6" + std::string(78, '\xc4') + "\xb7");
      EXPECT_EQ(h.Text(12, 10, 31), std::string(31, ' '));  // above the window nothing of the text shows
      EXPECT_EQ(h.Text(16, 10, 31), std::string(31, 'x'));
    }
    // The attribute is checked too: the right characters in the dialog's colours would still be a
    // box half closed.
    EXPECT_EQ(h.Attr(15, 10), 0x07);
  }
}

// A dialog's box closes where it was drawn when the dialog ends; an exception or the end of the program leaves
// it on the screen.
TEST(InBox, ClosesTheBoxUnlessAnExceptionOrTheEndLeavesIt) {
  // Rows 6 to 9 and columns 5 to 20, 16 columns wide, as in the strings compared at the end.
  constexpr tarvex::Box kBox{6, 9, 5, 20};
  struct Case {
    std::string_view name;
    bool throws;
    bool quits;
  } cases[] = {{"the dialog ends", false, false}, {"an exception", true, false}, {"the end", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n");
    h.Start();
    for (int n = 1; n <= 30; ++n) h.doc.lines[n] = std::string(78, 'x');
    h.doc.lineCount = 30;
    // InBox hands back what its callback returns, so the 7 must come through both when the box
    // closes and when quit leaves it standing.
    auto dialog = [&] {
      return tarvex::InBox(h.p, kBox, Colours::Dialog, [&] {
        EXPECT_EQ(h.Text(6, 5, 2), "\xc9\xcd");
        if (c.throws) tarvex::WaitForAnyKey(h.p);  // no key left: the script ends
        if (c.quits) h.p.session.quit = true;
        return 7;
      });
    };
    if (c.throws) {
      EXPECT_THROW(dialog(), console::ScriptEnd);
    } else {
      EXPECT_EQ(dialog(), 7);
    }
    const bool closed = !c.throws && !c.quits;
    EXPECT_EQ(h.Text(6, 5, 16), closed ? std::string(16, 'x') : "\xc9" + std::string(14, '\xcd') + "\xbb");
    EXPECT_EQ(h.Text(9, 5, 1), closed ? "x" : "\xc8");
  }
}

// Editing happens only at the end of the text: typing appends, Bksp removes the last character,
// and Enter or ESC finishes. Other keys are read and dropped.
TEST(EditField, KeysEditTheTextAtItsEnd) {
  struct Case {
    std::string_view name;
    bool fold;
    // Ignored keys do not use up room: "1 a 2 Space 3" still fits all three digits into a field of
    // 3.
    bool digits;
    int max;
    std::string_view start;
    std::string_view keys;
    std::string_view text;
    // ESC sets this flag but does not restore the starting text, so a caller has to look at the
    // flag before using the text.
    bool cancelled;
  } cases[] = {
      {"typing then Enter", false, false, 10, "", "a b c Enter", "abc", false},
      {"folding", true, false, 10, "", "a B z Enter", "ABZ", false},
      {"no folding", false, false, 10, "", "a B z Enter", "aBz", false},
      {"digits only ignores letters", true, true, 3, "", "1 a 2 Space 3 Enter", "123", false},
      {"maximum length", false, false, 3, "", "a b c d e Enter", "abc", false},
      {"backspace on empty text", false, false, 5, "", "Bksp Bksp x Enter", "x", false},
      {"backspace shortens the given text", false, false, 9, "abc", "Bksp d Enter", "abd", false},
      {"cursor and function keys do nothing", false, false, 9, "ab", "Left Home F1 Del Up c Enter", "abc", false},
      {"control keys other than the three do nothing", false, false, 9, "", "Tab Ctrl-A x Enter", "x", false},
      {"ESC keeps what was typed", false, false, 9, "ab", "c Esc", "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Start();
    h.con.Keys(c.keys);
    tarvex::EntryResult r = tarvex::EditField(
        h.p, {.row = 5, .column = 10, .width = c.max, .foldLetters = c.fold, .digitsOnly = c.digits},
        std::string(c.start));
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
}

// "ab" plus x and y, less one Bksp, is "abx"; the blanks after it show that the y was wiped from
// the screen. The cursor stands at 10 + 3 = 13.
TEST(EditField, ShowsTheTextWithTheCursorJustAfterIt) {
  Harness h;
  h.Start();
  h.con.Keys("x y Bksp");
  EXPECT_THROW(tarvex::EditField(h.p, {.row = 5, .column = 10, .width = 8}, "ab"), console::ScriptEnd);
  EXPECT_EQ(h.Text(5, 10, 9), "abx      ");
  EXPECT_TRUE(h.con.screen().cursorVisible);
  EXPECT_EQ(h.con.screen().cursorRow, 5);
  EXPECT_EQ(h.con.screen().cursorCol, 13);
}

// Only the macro name and the configuration file name are folded to upper case; the other kinds
// keep the letters as typed.
TEST(TextEntryBox, EachKindHasItsCaptionAndFolding) {
  struct Case {
    EntryKind kind;
    std::string_view caption;
    std::string_view text;
  } cases[] = {
      {EntryKind::LoadText, " Load Text ", "ab.txt"},     {EntryKind::SaveText, " Save Text ", "ab.txt"},
      {EntryKind::PrintMacro, " Print Macro ", "AB.TXT"}, {EntryKind::SearchText, " Search Text ", "ab.txt"},
      {EntryKind::ReplaceText, " Replace Text ", "ab.txt"}, {EntryKind::ConfigFile, " Config File ", "AB.TXT"},
      {EntryKind::AsciiSave, " ASCII Save ", "ab.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption));
    Harness h;
    h.Start();
    // Without Enter the script runs out inside the box, which stays up for the checks on its
    // frame, caption and text. The second call, with Enter, shows that the box closes.
    h.con.Keys("a b . t x t");
    EXPECT_THROW(tarvex::TextEntryBox(h.p, c.kind, ""), console::ScriptEnd);
    EXPECT_EQ(h.Text(17, 5, 1), "\xc9");
    EXPECT_EQ(h.Text(17, 75, 1), "\xbb");
    EXPECT_EQ(h.Text(19, 5, 1), "\xc8");
    EXPECT_EQ(h.Text(17, 7, c.caption.size()), c.caption);
    EXPECT_EQ(h.Text(18, 7, 6), c.text);
    EXPECT_EQ(h.Attr(18, 7), 0x38);
    h.con.Keys("a b . t x t Enter");
    tarvex::EntryResult r = tarvex::TextEntryBox(h.p, c.kind, "");
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(h.Text(17, 5, 71), std::string(71, ' '));  // closed
  }
}

TEST(TextEntryBox, EscReturnsThePartlyTypedTextWithTheCancelledFlag) {
  Harness h;
  h.Start();
  h.con.Keys("Bksp b Esc");
  tarvex::EntryResult r = tarvex::TextEntryBox(h.p, EntryKind::LoadText, "A.TXT");
  EXPECT_EQ(r.text, "A.TXb");
  EXPECT_TRUE(r.cancelled);
}

// The five characters over the limit are dropped without a message or an early end, and Enter is
// still needed.
TEST(TextEntryBox, SixtyFiveCharactersAtMost) {
  Harness h;
  h.Start();
  h.con.Text(std::string(70, 'q'));
  h.con.Keys("Enter");
  EXPECT_EQ(tarvex::TextEntryBox(h.p, EntryKind::SearchText, "").text, std::string(65, 'q'));
}

// A text passed in longer than the field (a long configuration path) shows its end inside the box, and is
// returned whole.
TEST(TextEntryBox, ALongerTextShowsItsEndInsideTheBox) {
  Harness h;
  h.Start();
  // 14 + 60 + 9 = 83 characters, 18 more than the field shows.
  const std::string path = "/home/someone/" + std::string(60, 'd') + "/VARN.CFG";
  h.con.Keys("Bksp Enter");
  const tarvex::EntryResult r = tarvex::TextEntryBox(h.p, EntryKind::ConfigFile, path);
  // Only the character removed by Bksp is missing: the limit of 65 stops typing but does not cut a
  // text that was passed in.
  EXPECT_EQ(r.text, path.substr(0, path.size() - 1));
  h.con.Keys("Bksp");
  EXPECT_THROW(tarvex::TextEntryBox(h.p, EntryKind::ConfigFile, path), console::ScriptEnd);
  // After the Bksp 82 characters are left, so the field shows those from offset 17 on. The cursor
  // follows the last of them, at column 7 + 65 = 72, still inside the frame at 75.
  EXPECT_EQ(h.Text(18, 7, 65), path.substr(path.size() - 1 - 65, 65));
  EXPECT_EQ(h.Text(18, 75, 1), "\xba");  // the frame stands
  EXPECT_EQ(h.Text(18, 76, 4), "    ");
  EXPECT_EQ(h.con.screen().cursorCol, 72);
}

// ValueEntry places its lines relative to the box it is given, the first at top + 1 and left + 2,
// which is row 9, column 42. The caller draws that box beforehand.
TEST(ValueEntry, LayoutInsideTheCallersBoxAndThreeDigits) {
  Harness h;
  h.Start();
  constexpr tarvex::Box kBox{8, 16, 40, 60};
  tarvex::DrawBox(h.p, kBox, Colours::Dialog);
  // The x is ignored and the second 5 finds the field full, so 125 remains.
  h.con.Keys("1 x 2 5 5");
  EXPECT_THROW(tarvex::ValueEntry(h.p, kBox, "0 to 254", ""), console::ScriptEnd);
  EXPECT_EQ(h.Text(9, 42, 12), "Enter  Value");
  EXPECT_EQ(h.Text(10, 42, 12), "[ESC] - Quit");
  EXPECT_EQ(h.Text(14, 44, 8), "0 to 254");
  EXPECT_EQ(h.Text(12, 45, 3), "125");
  h.con.Keys("Enter");
  EXPECT_EQ(tarvex::ValueEntry(h.p, kBox, "0 to 255", "7").text, "7");
}

// WaitForEsc swallows every key up to and including ESC and leaves the x behind it for
// WaitForAnyKey, which takes exactly one key of whatever kind.
TEST(HelpAndWaits, HelpLinesOnePerRowAndTheWaits) {
  Harness h;
  h.Start();
  tarvex::ShowHelpLines(h.p, 8, 16, {"first", "second", "third"});
  EXPECT_EQ(h.Text(8, 16, 5), "first");
  EXPECT_EQ(h.Text(9, 16, 6), "second");
  EXPECT_EQ(h.Text(10, 16, 5), "third");

  h.con.Keys("Enter a F1 Esc x");
  tarvex::WaitForEsc(h.p);
  EXPECT_EQ(h.con.keysRead, 5);  // the start-up key, then four up to ESC
  tarvex::WaitForAnyKey(h.p);
  EXPECT_TRUE(h.con.ScriptUsedUp());
}

}  // namespace
}  // namespace tarvex_test
