// The Printer menu's control commands and the user-code command.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/pure/headless.h"
#include "tarvex/printer/controls.h"
#include "tarvex/printer/effects.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using Command = void (*)(tarvex::Program&);

// Every control macro distinct, so that a wrong control shows in the bytes.
constexpr std::string_view kControlMacros =
    "LFEED= 010\r\n"
    "FFEED= 012\r\n"
    "CHCAR= 027,082,NNN\r\n"
    "LNSPC= 027,051,NNN\r\n"
    "MSSPC= 027,032,NNN\r\n"
    "PGLEN= 027,067,NNN\r\n"
    "RESET= 027,064\r\n";

// The mode line comes first and the shared macros follow, each line ended by CR LF, so the tests
// differ only in where output goes: mode 1 is line mode, 2 file mode, 3 screen mode.
std::string Config(int mode) { return "SMODE= " + std::to_string(mode) + "\r\n" + std::string(kControlMacros); }

// An embedded code as stored in a line.
std::string Code(int codeByte, std::string_view payload) {
  // Layout is marker byte 20, the code byte, the payload, marker byte 20. Code(31, "066") is
  // therefore six bytes, with the payload starting at index 2 and taking up all but three of them.
  return "\x14" + std::string(1, static_cast<char>(codeByte)) + std::string(payload) + "\x14";
}

// The cells of two screens compared; where the cursor stands does not count.
std::string CellDifference(console::Screen a, const console::Screen& b) {
  // The first screen is taken by value, so levelling its cursor fields with the second one leaves
  // the caller's copy as it was.
  a.cursorRow = b.cursorRow;
  a.cursorCol = b.cursorCol;
  a.cursorVisible = b.cursorVisible;
  a.cursorShape = b.cursorShape;
  return ScreenDifference(a, b);
}

// A full window of text, so that a box left behind or a wrong repaint shows.
void FillWindow(Harness& h) {
  for (int n = 1; n <= 30; ++n) h.doc.lines[n] = std::string(78, static_cast<char>('a' + n % 26));
  h.doc.lineCount = 30;
  // The lines were written straight into the document, past the editing commands, so the window
  // has to be redrawn before a screen is compared.
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Keep);
}

TEST(PrinterControls, LineFeedFormFeedAndResetGoOutAtOnceAndLeaveTheText) {
  struct Case {
    std::string_view name;
    Command run;
    std::string bytes;
  } cases[] = {
      {"line feed", tarvex::LineFeedCommand, "\n"},
      {"form feed", tarvex::FormFeedCommand, "\f"},
      {"reset", tarvex::ResetPrinterCommand, "\x1b@"},
  };
  // None of the three controls takes a value, so the same bytes are expected in each mode, also
  // where other commands would store a code.
  for (int mode : {tarvex::kLineMode, tarvex::kFileMode, tarvex::kScreenMode}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
      Harness h(Config(mode));
      h.Start("Space abc");
      // Copies are taken after the typing and before the command, so that a code stored by mistake
      // or a moved cursor shows up below.
      std::vector<std::string> lines = h.doc.lines;
      int pos = h.cursor.cursorPos;
      c.run(h.p);  // reads no key: the used-up script would stop it
      EXPECT_EQ(h.Printed(), c.bytes);
      EXPECT_EQ(h.doc.lines, lines);
      EXPECT_EQ(h.cursor.cursorPos, pos);
    }
  }
}

TEST(PrinterControls, AValueIsStoredAsACodeOutsideLineMode) {
  struct Case {
    std::string_view name;
    Command run;
    int mode;
    std::string_view keys;
    std::string code;
    // The stored digits are decimal: "066" is 66, the byte "B", which fills NNN in 027,067,NNN and
    // gives ESC C B. The literals are split after \x1b where a hex digit follows, since the escape
    // would swallow it, and the one ending in a zero byte gives its length, since that byte would
    // otherwise end the string.
    std::string printedLater;  // what printing the stored code sends
  } cases[] = {
      {"page length 66", tarvex::PageLengthCommand, tarvex::kScreenMode, "66 Enter", Code(31, "066"), "\x1b" "CB"},
      {"micro spacing 5", tarvex::MicroSpacingCommand, tarvex::kFileMode, "5 Enter", Code(30, "005"), "\x1b \x05"},
      {"character set, empty is 0", tarvex::CharacterSetCommand, tarvex::kScreenMode, "Enter", Code(28, "000"),
       std::string("\x1bR\0", 3)},
      {"line spacing 254", tarvex::LineSpacingCommand, tarvex::kFileMode, "254 Enter", Code(29, "254"),
       "\x1b" "3\xfe"},
      {"letters ignored", tarvex::PageLengthCommand, tarvex::kScreenMode, "7 x 2 Enter", Code(31, "072"),
       "\x1b" "CH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(Config(c.mode));
    // Left puts the cursor on the "b" at position 2, so the code has to be inserted between two
    // letters and not just added at the end.
    h.Start("Space ab Left");
    // The keys are queued after the start has finished, so the command called directly below reads
    // them and not the main loop.
    h.con.Keys(c.keys);
    c.run(h.p);
    EXPECT_EQ(h.doc.lines[1], "a" + c.code + "b");
    // The position counts stored bytes, the column counts what is shown. A six-byte code moves the
    // position from 2 to 8 while the column stays 2.
    EXPECT_EQ(h.cursor.cursorPos, 2 + static_cast<int>(c.code.size()));  // on the "b", as before
    EXPECT_EQ(h.cursor.cursorCol, 2);
    EXPECT_EQ(h.Printed(), "");
    EXPECT_FALSE(h.menus.submenuFlag);
    // Strips the opening marker, the code byte and the closing marker: from six bytes, three are
    // taken from index 2, such as "066".
    std::string stored = c.code.substr(2, c.code.size() - 3);
    // Sending the stored payload by hand shows that what went into the line can be turned back
    // into the right printer bytes. The cast keeps the code byte from being sign-extended.
    tarvex::PrintCode(h.p, static_cast<unsigned char>(c.code[1]), stored);
    EXPECT_EQ(h.Printed(), c.printedLater);
  }
}

TEST(PrinterControls, InLineModeTheTypedDigitsAreTheParameter) {
  struct Case {
    std::string_view name;
    Command run;
    std::string_view keys;
    // Here the value goes out as one byte in place of NNN: 254 becomes \xfe, and an empty field
    // becomes a zero byte, which is why that string is built with its length.
    std::string bytes;
  } cases[] = {
      {"page length 66", tarvex::PageLengthCommand, "66 Enter", "\x1b" "CB"},
      {"character set 7", tarvex::CharacterSetCommand, "7 Enter", "\x1bR\x07"},
      {"micro spacing 254", tarvex::MicroSpacingCommand, "254 Enter", "\x1b \xfe"},
      {"line spacing, empty is 0", tarvex::LineSpacingCommand, "Enter", std::string("\x1b" "3\0", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(Config(tarvex::kLineMode));
    h.Start();
    std::vector<std::string> lines = h.doc.lines;
    h.con.Keys(c.keys);
    c.run(h.p);
    EXPECT_EQ(h.Printed(), c.bytes);
    // Line mode sends the control and must leave no code behind in the text.
    EXPECT_EQ(h.doc.lines, lines);
    EXPECT_FALSE(h.menus.submenuFlag);
  }
}

TEST(PrinterControls, EscOrAValueAbove254DoesNothingAndBringsTheMenuBack) {
  for (int mode : {tarvex::kLineMode, tarvex::kScreenMode}) {
    // 255 is the first value past the limit, and "12 Esc" shows that digits already typed are
    // dropped when the entry is given up.
    for (std::string_view keys : {"255 Enter", "999 Enter", "Esc", "12 Esc"}) {
      for (Command run : {tarvex::CharacterSetCommand, tarvex::LineSpacingCommand, tarvex::MicroSpacingCommand,
                          tarvex::PageLengthCommand}) {
        SCOPED_TRACE(std::string(keys) + " in mode " + std::to_string(mode));
        Harness h(Config(mode));
        h.Start();
        std::vector<std::string> lines = h.doc.lines;
        h.con.Keys(keys);
        run(h.p);
        EXPECT_EQ(h.Printed(), "");
        EXPECT_EQ(h.doc.lines, lines);
        // The flag is what tells the two endings apart: set after Esc or a refused value, clear
        // after a value that was accepted, as the tests above expect.
        EXPECT_TRUE(h.menus.submenuFlag);
      }
    }
  }
}

TEST(PrinterControls, TheHelpBoxStaysWhileTheValueIsTypedAndBothGoAfter) {
  struct Case {
    std::string_view name;
    Command run;
    int helpTop, helpLeft, helpRight;  // 0: no help box
    std::vector<std::string_view> texts;
    // Top left corner of the value box. Its labels and field are checked at fixed offsets from
    // here, so a case needs no more than this to place the whole box.
    int valueTop, valueLeft;
  } cases[] = {
      {"character set", tarvex::CharacterSetCommand, 8, 32, 61,
       {"CHANGE CHARACTER SET.", "Enter a number  between  0", "and 15.  See your  printer",
        "manual for the valid range"},
       9, 63},
      {"micro spacing", tarvex::MicroSpacingCommand, 8, 32, 64,
       {"Microspacing is for very fine", "paper  control.  Low  numbers", "may give poor results."}, 14, 62},
      {"page length", tarvex::PageLengthCommand, 8, 32, 78,
       {"When setting the page length in lines, the", "following values (for 1/6 inch line  feed)",
        "may be useful.  11 inch  paper:  66 lines,", "12 inch paper: 72,  A4 paper: 70 lines."},
       15, 62},
      {"line spacing", tarvex::LineSpacingCommand, 0, 0, 0, {}, 8, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(Config(tarvex::kScreenMode));
    h.Start();
    FillWindow(h);
    // No Enter follows, so the script runs out while the field waits for a key. The exception
    // leaves the command midway with its boxes still on the screen, where they can be examined.
    h.con.Keys("4");
    EXPECT_THROW(c.run(h.p), console::ScriptEnd);
    // Line spacing has no help box, and its zeros must not be used as screen positions.
    if (c.helpTop != 0) {
      EXPECT_EQ(h.Text(c.helpTop, c.helpLeft, 1), "\xc9");
      EXPECT_EQ(h.Text(c.helpTop, c.helpRight, 1), "\xbb");
      for (size_t k = 0; k < c.texts.size(); ++k)
        EXPECT_EQ(h.Text(9 + static_cast<int>(k), 34, static_cast<int>(c.texts[k].size())), c.texts[k]);
    }
    EXPECT_EQ(h.Text(c.valueTop, c.valueLeft, 16), Cp437("╔══════════════╗"));
    EXPECT_EQ(h.Text(c.valueTop + 7, c.valueLeft, 16), Cp437("╚══════════════╝"));
    EXPECT_EQ(h.Text(c.valueTop + 1, c.valueLeft + 2, 12), "Enter  Value");
    EXPECT_EQ(h.Text(c.valueTop + 2, c.valueLeft + 2, 12), "[ESC] - Quit");
    EXPECT_EQ(h.Text(c.valueTop + 6, c.valueLeft + 4, 8), "0 to 254");
    // The field is three places wide, and the blanks after the digit show that nothing else stands
    // in it.
    EXPECT_EQ(h.Text(c.valueTop + 4, c.valueLeft + 5, 3), "4  ");
    EXPECT_EQ(h.Attr(c.valueTop + 1, c.valueLeft + 2), tarvex::PairAttr(h.settings, tarvex::Colours::Dialog));

    // A fresh program is needed because the first one was left in the middle of its command with
    // the boxes open.
    Harness after(Config(tarvex::kScreenMode));
    after.Start();
    FillWindow(after);
    console::Screen before = after.con.screen();
    // "4 Enter" stores a code in the text, yet the cells must match the picture taken before: the
    // boxes are gone and the code itself takes up no place on the screen.
    for (std::string_view keys : {"4 Enter", "Esc"}) {
      after.con.Keys(keys);
      c.run(after.p);
      EXPECT_EQ(CellDifference(before, after.con.screen()), "") << keys;
    }
  }
}

TEST(UserCodes, CodesAreCollectedUntilReturnOnAnEmptyField) {
  struct Case {
    std::string_view name;
    int mode;
    // The last Enter falls on an empty field and ends the list. A dropped value still counts as an
    // entry: after "300 Enter", Enter finishes with an empty code and does not ask for a macro
    // name.
    std::string_view keys;
    std::string printed;
    std::string line;  // line 1 afterwards
    bool submenu;
  } cases[] = {
      {"line mode sends at once", tarvex::kLineMode, "27 Enter 64 Enter Enter", "\x1b@", "", false},
      {"screen mode stores the macro", tarvex::kScreenMode, "27 Enter 64 Enter Enter", "", Code(32, "027/064/"),
       false},
      {"file mode stores the macro", tarvex::kFileMode, "5 Enter Enter", "", Code(32, "005/"), false},
      {"255 kept, 256 dropped", tarvex::kScreenMode, "255 Enter 256 Enter 7 Enter Enter", "",
       Code(32, "255/007/"), false},
      {"255 sent, 256 dropped", tarvex::kLineMode, "255 Enter 256 Enter Enter", "\xff", "", false},
      {"all dropped: an empty code", tarvex::kScreenMode, "300 Enter 999 Enter Enter", "", Code(32, ""), false},
      {"all dropped: nothing sent", tarvex::kLineMode, "300 Enter Enter", "", "", false},
      {"ESC after a code", tarvex::kScreenMode, "27 Enter Esc", "", "", true},
      {"ESC with a code typed", tarvex::kLineMode, "27 Enter 64 Esc", "", "", true},
      {"ESC at once", tarvex::kScreenMode, "Esc", "", "", true},
      {"ESC at once in line mode", tarvex::kLineMode, "Esc", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(Config(c.mode));
    h.Start();
    h.con.Keys(c.keys);
    tarvex::UserCodesCommand(h.p);
    EXPECT_EQ(h.Printed(), c.printed);
    // The stored payload holds three digits and a slash for each code, so 27 and 64 become
    // "027/064/".
    EXPECT_EQ(h.doc.lines[1], c.line);
    EXPECT_EQ(h.menus.submenuFlag, c.submenu);
    // No key may be left over, which shows that the command went on asking up to the last key,
    // also after a value it dropped.
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
}

TEST(UserCodes, TheFieldIsEmptiedForEachCodeUnderTheSameLabels) {
  Harness h(Config(tarvex::kScreenMode));
  h.Start();
  FillWindow(h);
  // The 6 is typed after 123 was accepted. A field that was not emptied would still show old
  // digits beside it.
  h.con.Keys("123 Enter 6");
  EXPECT_THROW(tarvex::UserCodesCommand(h.p), console::ScriptEnd);
  const std::string_view texts[] = {
      "This routine lets you send any number", "of  decimal  codes  to  your printer.",
      "Press [RETURN] after each code and to", "finish. Press  [RETURN]  now  to  use",
      "printer macros. [ESC] aborts.",
  };
  EXPECT_EQ(h.Text(7, 37, 1), "\xc9");
  EXPECT_EQ(h.Text(13, 77, 1), "\xbc");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(h.Text(8 + k, 39, static_cast<int>(texts[k].size())), texts[k]);
  EXPECT_EQ(h.Text(15, 62, 16), Cp437("╔══════════════╗"));
  EXPECT_EQ(h.Text(16, 64, 12), "Enter  Value");
  EXPECT_EQ(h.Text(17, 64, 12), "[ESC] - Quit");
  // The limit shown is one higher than for the menu's other values, in line with 255 being
  // accepted here.
  EXPECT_EQ(h.Text(21, 66, 8), "0 to 255");
  EXPECT_EQ(h.Text(19, 67, 3), "6  ");
  // The field starts in column 67, so after one digit the cursor stands in column 68.
  EXPECT_EQ(h.con.screen().cursorCol, 68);

  Harness after(Config(tarvex::kScreenMode));
  after.Start();
  FillWindow(after);
  console::Screen before = after.con.screen();
  // Three ways out: a finished list, Esc after a code, and Esc at once. Each has to restore what
  // the two boxes covered.
  for (std::string_view keys : {"1 Enter 2 Enter Enter", "1 Enter Esc", "Esc"}) {
    after.con.Keys(keys);
    tarvex::UserCodesCommand(after.p);
    EXPECT_EQ(CellDifference(before, after.con.screen()), "") << keys;
  }
}

TEST(UserCodes, ReturnAtOnceAsksForAPrinterMacroByName) {
  Harness h(Config(tarvex::kScreenMode));
  h.Start();
  // With no code entered before it, Enter leads to the name box, and the script ends there with
  // that box open.
  h.con.Keys("Enter");
  EXPECT_THROW(tarvex::UserCodesCommand(h.p), console::ScriptEnd);
  EXPECT_EQ(h.Text(17, 7, 13), " Print Macro ");
  EXPECT_NE(h.Text(8, 39, 37), "This routine lets you send any number");  // both boxes closed first
  EXPECT_NE(h.Text(21, 66, 8), "0 to 255");

  struct Case {
    std::string_view name;
    std::string_view keys;
    std::string printed;
    bool submenu;
  } cases[] = {
      {"ESC in the name box", "Enter Esc", "", true},
      {"an empty name", "Enter Enter", "", false},
      {"a library macro", "Enter at Enter", "\x1b@", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Line mode sends the macro's bytes at once, so they can be checked without printing a
    // document.
    Harness run(Config(tarvex::kLineMode));
    // The library is written before the start. It names the macro AT while the keys type "at", so
    // the lookup has to work for small letters too.
    run.dir.Write("VARN.MAC", "AT= 027,064\r\n");
    run.Start();
    run.con.Keys(c.keys);
    tarvex::UserCodesCommand(run.p);
    EXPECT_EQ(run.Printed(), c.printed);
    // An empty name ends the command like a finished one, with the flag clear, while Esc in the
    // name box brings the menu back.
    EXPECT_EQ(run.menus.submenuFlag, c.submenu);
  }
}

}  // namespace
}  // namespace tarvex_test
