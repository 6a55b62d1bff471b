// Start-up, the banner, the main screen, the configuration error box and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pure/windows.h"
#include "tarvex3/main_screen.h"
#include "tarvex3/screen_windows.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

using console::WindowAttr;

// Runs the front end from a key script and reads the outcome off the simulated screen, from the
// banner through the main screen and the configuration error box to the blank screen at the end.
// Start is given the keys and the command-line arguments; when the script runs out, the program is
// still at the wait it had reached, and the test examines phase, text, colours and cursor there.
// Space in a script therefore answers the banner, and later keys go to the error box or the main
// screen.
constexpr uint8_t kBlackOnGrey = WindowAttr(0, 7);
constexpr uint8_t kGreyOnBlack = WindowAttr(7, 0);

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// VARN is joined to the file name as plain text, with no separator added: C:\TOOLS gives
// C:\TOOLSVARN.CFG. Only the base name is cut, so averylongname becomes AVERYLON before .CFG is
// added.
TEST(StartUp, ConfigPathFromVarnAndTheCommandLine) {
  struct Case {
    const char* name;
    std::string varn;
    std::vector<std::string> args;
    std::string configPath;
  };
  const std::vector<Case> cases = {
      {"no VARN, no arguments", "", {}, "VARN.CFG"},
      {"VARN without a closing backslash", "C:\\TOOLS", {}, "C:\\TOOLSVARN.CFG"},
      {"VARN used unchanged, then upper-cased", "c:\\tools\\", {}, "C:\\TOOLS\\VARN.CFG"},
      {"/c= in lower case", "", {"/c=office"}, "OFFICE.CFG"},
      {"base name cut to 8", "", {"/C=averylongname"}, "AVERYLON.CFG"},
      {"/C= alone", "", {"/C="}, ".CFG"},
      {"the last /C= wins", "D:\\", {"/C=one", "a.txt", "/c=two"}, "D:\\TWO.CFG"},
      {"a name that only looks like it", "", {"/D=x", "C=y"}, "VARN.CFG"},
  };
  for (const Case& c : cases) {
    Harness h("", {{"VARN", c.varn}});
    h.Start("", c.args);
    EXPECT_EQ(h.startup.configPath, c.configPath) << c.name;
  }
}

TEST(StartUp, VarnIsFoundByItsNameInAnyCase) {
  Harness h("", {{"VARN", ""}, {"Varn", "E:\\"}});
  h.Start("");
  EXPECT_EQ(h.startup.homeDir, "E:\\");
  EXPECT_EQ(h.startup.configPath, "E:\\VARN.CFG");
}

// The /c= argument is not counted as a file name. Each name after the first replaces the second
// one, so THREE.TXT ends up where TWO.TXT had been.
TEST(StartUp, FileNamesInCapitalsTheFirstKeptAndTheLastShown) {
  Harness h;
  h.Start("Space", {"one.txt", "/c=varn", "two.txt", "three.txt"});
  EXPECT_EQ(h.startup.firstFile, "ONE.TXT");
  EXPECT_EQ(h.startup.secondFile, "THREE.TXT");
  EXPECT_EQ(h.Text(3, 1, 8), "ONE.TXT ");
  EXPECT_EQ(h.Text(4, 1, 10), "THREE.TXT ");
  EXPECT_EQ(h.Text(5, 1, 10), Blanks(10));
  // The cursor of the main window, on the line after the names.
  EXPECT_TRUE(h.con.screen().cursorVisible);
  // The cursor is counted from 1 but Text from 0: row 6, column 2 here is row 5, column 1 there,
  // just inside the frame.
  EXPECT_EQ(h.con.screen().cursorRow, 6);
  EXPECT_EQ(h.con.screen().cursorCol, 2);
}

// Names typed on a UTF-8 terminal show as their letters; one without them as it is.
TEST(StartUp, Utf8FileNamesShowAsTheirLetters) {
  Harness h;
  // The accented letter takes two bytes and the box corner three, yet each fills one column, and
  // the accented letter is not capitalised. The euro sign has no place in code page 437 and shows
  // as a question mark.
  h.Start("Space", {"caf\xC3\xA9 \xE2\x95\x94.txt", "\xE2\x82\xAC.txt"});
  EXPECT_EQ(h.Text(3, 1, 11), Cp437("CAFé ╔.TXT "));
  EXPECT_EQ(h.Text(4, 1, 6), "?.TXT ");
  Harness dos;
  // A lone 82h is not valid UTF-8, so the byte passes through as it is.
  dos.Start("Space", {"caf\x82.txt"});
  EXPECT_EQ(dos.Text(3, 1, 8), "CAF\x82.TXT");
}

TEST(StartUp, TheConfigurationIsFoundOnDiskInAnyCaseAndItsColoursReachTheWindows) {
  Harness h(kNoConfig);
  // Written in lower case and asked for as Office, so the lookup has to ignore case on a disk that
  // may not.
  h.dir.Write("office.cfg", "COL01  1\r\nCOL02  6\r\nNOBEP\r\n");
  h.Start("Space", {"/C=Office"});
  EXPECT_EQ(h.startup.configError, 0);
  EXPECT_EQ(h.Attr(0, 0), WindowAttr(6, 1));  // the status line, swapped
  EXPECT_EQ(h.Attr(2, 0), WindowAttr(1, 6));  // the main window's frame
  EXPECT_EQ(h.Attr(10, 10), WindowAttr(1, 6));
  EXPECT_TRUE(h.settings.noBeep);
}

TEST(Banner, BoxTextsAndTheWaitForAKey) {
  Harness h;
  // With no key in the script the run stops at the banner's wait, while the box is still on the
  // screen.
  h.Start("");
  EXPECT_EQ(h.startup.phase, tarvex3::Phase::Banner);
  EXPECT_EQ(h.Text(8, 30, 20), Cp437("╔══════════════════╗"));
  EXPECT_EQ(h.Text(9, 30, 20), Cp437("║  Tarvex 3.0      ║"));
  for (int row = 10; row <= 12; ++row) EXPECT_EQ(h.Text(row, 30, 20), Cp437("║                  ║")) << row;
  EXPECT_EQ(h.Text(13, 30, 20), Cp437("╚══════════════════╝"));
  EXPECT_EQ(h.Attr(9, 32), WindowAttr(0, 7));  // COL02 on COL01
  // Centred in 80 columns: (80 - 32) / 2 = 24 here, and (80 - 25) / 2 rounds down to 27 for the
  // line below.
  EXPECT_EQ(h.Text(21, 24, 32), "*** Operating in Screen Mode ***");
  EXPECT_EQ(h.Text(23, 27, 25), "Press any key to continue");
  EXPECT_EQ(h.Attr(21, 24), kGreyOnBlack);
  EXPECT_FALSE(h.con.screen().cursorVisible);
  EXPECT_EQ(h.con.screen().cursorShape, console::CursorShape::Underline);
}

TEST(Banner, AnExtendedKeyIsTakenWholeAndTheMainScreenFollows) {
  Harness h;
  h.Start("F1");
  EXPECT_EQ(h.startup.phase, tarvex3::Phase::MainScreen);
  // An extended key comes in two parts. -1 means no scan code is left over, which the main screen
  // would otherwise take for a key of its own.
  EXPECT_EQ(h.keyboard.pendingScan, -1);
  EXPECT_EQ(h.Text(21, 24, 32), Blanks(32));  // the banner texts went with the clear
  EXPECT_EQ(h.Row(23), Blanks(80));
  EXPECT_EQ(h.Text(9, 30, 20), Blanks(20));
}

TEST(MainScreen, StatusLineMainWindowAndBlankRows) {
  Harness h;
  h.Start("Space");
  EXPECT_EQ(h.Row(0), std::string(tarvex3::kStatusLine));
  EXPECT_EQ(h.Text(0, 1, 14), "[ESC] for menu");
  EXPECT_EQ(h.Text(0, 46, 4), "Col:");
  EXPECT_EQ(h.Text(0, 56, 5), "Line:");
  for (int col : {0, 40, 79}) EXPECT_EQ(h.Attr(0, col), kBlackOnGrey) << col;
  EXPECT_EQ(h.Row(1), Blanks(80));
  EXPECT_EQ(h.Attr(1, 0), kGreyOnBlack);
  // The frame has single lines across and double lines down the sides; 78 columns remain between
  // the corners.
  EXPECT_EQ(h.Row(2), Cp437("╓") + std::string(78, '\xC4') + Cp437("╖"));
  EXPECT_EQ(h.Row(12), Cp437("║") + Blanks(78) + Cp437("║"));
  EXPECT_EQ(h.Row(22), Cp437("╙") + std::string(78, '\xC4') + Cp437("╜"));
  EXPECT_EQ(h.Row(23), Blanks(80));
  EXPECT_EQ(h.Row(24), Blanks(80));
  EXPECT_EQ(h.Attr(2, 0), kGreyOnBlack);
  EXPECT_TRUE(h.con.tones.empty());  // the configuration opened: no box, no beep
}

TEST(MainScreen, KeysOtherThanEscDoNothingAndEscReturnsNothingChosen) {
  Harness h;
  h.Start("Space", {"a.txt"});
  // Taken after the file name is on the screen, so that only what the keys below do could make a
  // difference.
  const console::Screen before = h.con.screen();
  h.Run("x Enter F1 Up Ctrl-Up #224 Esc Esc");
  EXPECT_EQ(h.startup.phase, tarvex3::Phase::MainScreen);
  EXPECT_EQ(h.startup.commandCode, 0);
  EXPECT_TRUE(h.con.screen() == before);
}

TEST(ErrorBox, MissingConfigurationShowsTheBoxCentredAndOnlyEscClosesIt) {
  Harness h(kNoConfig);
  // Space answers the banner; x, Enter and F1 go to the box and must leave it open, so the script
  // ends with it still showing.
  h.Start("Space x Enter F1", {"one.txt", "two.txt", "three.txt"});
  EXPECT_EQ(h.startup.configError, 2);
  // Columns 19-60, rows 18-21, black on light grey, titled at the upper left.
  EXPECT_EQ(h.Text(18, 19, 42), Cp437("╔Error═══════════════════════════════════╗"));
  EXPECT_EQ(h.Text(19, 19, 42), Cp437("║ Error reading configuration file: #2   ║"));
  EXPECT_EQ(h.Text(20, 19, 42), Cp437("║ Press [ESC] to continue                ║"));
  EXPECT_EQ(h.Text(21, 19, 42), Cp437("╚════════════════════════════════════════╝"));
  EXPECT_EQ(h.Text(19, 18, 1), " ");  // the main window's interior on either side
  EXPECT_EQ(h.Text(19, 61, 1), " ");
  for (int col : {19, 40, 60}) EXPECT_EQ(h.Attr(19, col), kBlackOnGrey) << col;
  EXPECT_EQ(h.Attr(19, 18), kGreyOnBlack);
  EXPECT_EQ(h.Attr(19, 61), kGreyOnBlack);
  // Comparing the whole list also proves that the box sounds once, and that the keys it refuses
  // add no tone.
  EXPECT_EQ(h.con.tones, (std::vector<console::ToneRecord>{{1000, 167}}));
  EXPECT_FALSE(h.con.screen().cursorVisible);
  // The file names come only after ESC.
  EXPECT_EQ(h.Text(3, 1, 7), Blanks(7));
}

TEST(ErrorBox, AfterEscTheBoxIsGoneAndTheNamesAreShown) {
  Harness h(kNoConfig);
  h.Start("Space Esc", {"one.txt", "two.txt", "three.txt"});
  EXPECT_EQ(h.startup.phase, tarvex3::Phase::MainScreen);
  // Row 19 had held the error message; the main window's own empty row is back in its place.
  EXPECT_EQ(h.Row(19), Cp437("║") + Blanks(78) + Cp437("║"));
  EXPECT_EQ(h.Text(3, 1, 8), "ONE.TXT ");
  EXPECT_EQ(h.Text(4, 1, 10), "THREE.TXT ");
  EXPECT_TRUE(h.con.screen().cursorVisible);
  EXPECT_EQ(h.con.screen().cursorRow, 6);
}

TEST(ErrorBox, WithoutVarnAndArgumentsTheMainWindowShowsTwoEmptyLines) {
  // An empty directory, so that the bare name VARN.CFG cannot match a file lying where the tests
  // happen to be run.
  testing_support::TempDir cwd;
  testing_support::InDirectory inside(cwd.path());
  ASSERT_TRUE(inside.entered());
  Harness h(kNoConfig, {{"VARN", ""}});
  h.Start("Space Esc");
  EXPECT_EQ(h.startup.configPath, "VARN.CFG");
  EXPECT_EQ(h.startup.configError, 2);
  EXPECT_EQ(h.Text(3, 1, 78), Blanks(78));
  EXPECT_EQ(h.Text(4, 1, 78), Blanks(78));
  // The window's first inner line is row 4 counted from 1. Both names are empty, but each still
  // ends its line, which brings the cursor to 6.
  EXPECT_EQ(h.con.screen().cursorRow, 6);  // after two new lines
}

// The error codes are those of DOS: 2 when the file is missing, 3 when the directory leading to it
// is.
TEST(ErrorBox, PathNotFoundGivesThree) {
  Harness h("", {{"VARN", "/no/such/directory/"}});
  h.Start("Space");
  EXPECT_EQ(h.startup.configError, 3);
  EXPECT_EQ(h.Text(19, 20, 40), " Error reading configuration file: #3   ");
}

TEST(ErrorBox, TheErrorColoursHaveKeysAndNoBeepSilencesTheBox) {
  Harness h("NOBEP  \r\nCOL13  4\r\nCOL14  2\r\n");
  h.Start("Space");
  EXPECT_TRUE(h.settings.noBeep);
  // Queued before the call because CodeErrorBox does not return until it has read ESC.
  h.con.Keys("Esc");
  tarvex3::CodeErrorBox(h.fe, " Something: #", 42);
  EXPECT_TRUE(h.con.tones.empty());
  EXPECT_EQ(h.screenWindows.errorSpec.textFg, 4);
  EXPECT_EQ(h.screenWindows.errorSpec.textBg, 2);
  // Hidden again, with the main window current and its cursor back.
  EXPECT_FALSE(h.windows.IsShown(h.screenWindows.error));
  EXPECT_EQ(h.windows.CurrentWin(), h.screenWindows.main);
  EXPECT_TRUE(h.con.screen().cursorVisible);
  // Its last look: 13 + 5 columns wide, centred.
  EXPECT_EQ(h.windows.GeometryOf(h.screenWindows.error).left, (79 - 18) / 2);
  EXPECT_EQ(h.windows.CellAt(h.screenWindows.error, 1, 1).attr, WindowAttr(4, 2));
  // The message's 13 characters fill cells 1 to 13 of the row, so the first digit of 42 lands in
  // cell 14.
  EXPECT_EQ(h.windows.CellAt(h.screenWindows.error, 14, 1).ch, '4');
}

TEST(End, TheScreenIsLeftBlankButForTheNameOnTheFirstLine) {
  Harness h;
  h.Start("Space", {"a.txt", "b.txt"});
  // Called directly, with the main window and both names still on the screen, so the blank rows
  // below show that it clears them itself.
  tarvex3::EndFrontEnd(h.fe);
  EXPECT_EQ(h.startup.phase, tarvex3::Phase::Ended);
  EXPECT_EQ(h.Row(0), "Tarvex 3.0" + Blanks(70));
  for (int row = 1; row < 25; ++row) EXPECT_EQ(h.Row(row), Blanks(80)) << row;
  // The two opposite corners stand for the whole screen: the status line's black on grey must be
  // gone as well as its text.
  EXPECT_EQ(h.Attr(0, 0), kGreyOnBlack);
  EXPECT_EQ(h.Attr(24, 79), kGreyOnBlack);
}

}  // namespace
}  // namespace tarvex3_test
