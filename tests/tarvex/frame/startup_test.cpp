// Start-up in each mode, the working screen, Ins, the command shell and the mode change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "console/pure/screen.h"
#include "tarvex/screen/modes.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kFileMode;
using tarvex::kLineMode;
using tarvex::kScreenMode;

// The attribute byte holds the background in its high four bits and the foreground in the low
// four, so 0x41 is foreground 1 on background 4.
constexpr uint8_t kNormal = 0x07;    // 7 on 0
constexpr uint8_t kMainMenu = 0x41;  // 1 on 12, shown on 4
constexpr uint8_t kDialog = 0x38;    // 8 on 3

// Builds one full 80-column row as the screen stores it: a corner, 78 fills, a corner. The corners
// are converted by Cp437, but `fill` is a single char and must already be a code page 437 byte
// such as '\xc4'.
std::string Frame(std::string_view left, char fill, std::string_view right) {
  return Cp437(left) + std::string(78, fill) + Cp437(right);
}

struct ModeCase {
  int mode;
  std::string_view banner;
  int frameTop;
  int cursorRow;
  std::string_view lineNumber;
};

// Each mode needs two runs, because the banner can be checked only while the program still waits
// for its first key, and the working screen only after that key.
TEST(Startup, BannerThenWorkingScreenInEachMode) {
  const ModeCase cases[] = {
      {kLineMode, "*** Operating in Line Mode ***", 15, 22, "     7"},
      {kFileMode, "*** Operating in File Mode ***", 15, 16, "     1"},
      {kScreenMode, "*** Operating in Screen Mode ***", 3, 4, "     1"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.banner);
    const std::string config = "SMODE= " + std::to_string(c.mode) + "\r\n";
    Harness banner(config);
    banner.Start("");  // stops at "Press any key to continue"
    Harness& h = banner;
    EXPECT_EQ(h.Text(8, 30, 21), Cp437("╔═══════════════════╗"));
    EXPECT_EQ(h.Text(13, 30, 21), Cp437("╚═══════════════════╝"));
    EXPECT_EQ(h.Text(9, 33, 11), "Tarvex V2.3");
    EXPECT_EQ(h.Attr(9, 33), kMainMenu);
    EXPECT_EQ(h.Text(22, 25, c.banner.size()), c.banner);
    EXPECT_EQ(h.Attr(22, 25), kMainMenu);
    EXPECT_EQ(h.Text(24, 28, 25), "Press any key to continue");
    EXPECT_FALSE(h.con.screen().cursorVisible);
    EXPECT_EQ(h.Attr(1, 1), kNormal);

    Harness working(config);
    working.Start("x");  // any key
    {
    Harness& h = working;
    EXPECT_EQ(h.modes.mode, c.mode);
    // The pieces add up to 15 + 29 + 15 + 6 + 14 = 79 columns. Column 80 is left out because the
    // bar stops before it, as the two attribute checks below show.
    EXPECT_EQ(h.Row(1).substr(0, 79),
              " [ESC] for Menu" + std::string(29, ' ') + "Col:   1  Line:" + std::string(c.lineNumber) +
                  "   Overtype   ");
    EXPECT_EQ(h.Attr(1, 79), kMainMenu);
    EXPECT_EQ(h.Attr(1, 80), kNormal);
    EXPECT_EQ(h.Row(c.frameTop), Frame("╓", '\xc4', "╖"));
    // The side borders cover rows 16 to 22 in Line and File mode and rows 4 to 22 in Screen mode.
    for (int row = c.frameTop + 1; row <= 22; ++row) {
      EXPECT_EQ(h.Text(row, 1, 1), Cp437("║"));
      EXPECT_EQ(h.Text(row, 80, 1), Cp437("║"));
    }
    EXPECT_EQ(h.Row(23), Frame("╙", '\xc4', "╜"));
    EXPECT_EQ(h.Text(24, 1, 80), " " + Cp437("└") + std::string(76, '\xc4') + Cp437("┘") + " ");
    // The row above the frame must stay blank here. In Screen mode that is row 2, where the "New
    // file" notice goes when a name is given.
    EXPECT_EQ(h.Row(c.frameTop - 1), std::string(80, ' '));
    const auto& s = h.con.screen();
    EXPECT_TRUE(s.cursorVisible);
    EXPECT_EQ(s.cursorRow, c.cursorRow);
    // Document column 1 is shown in screen column 2, since column 1 holds the border.
    EXPECT_EQ(s.cursorCol, 2);
    EXPECT_EQ(s.cursorShape, console::CursorShape::Block);
    }
  }
}

// Three runs of the same start, each with one key more, stop at successive waits: the error box,
// the banner once Esc has closed the box, and the main loop. Without a configuration the program
// comes up in Screen mode.
TEST(Startup, MissingConfigurationShowsTheBoxOverAnEmptyScreenFirst) {
  Harness h(kNoConfig);
  h.Start("");
  EXPECT_EQ(h.Text(19, 24, 30), "Error trying to read VARN.CFG ");
  EXPECT_EQ(h.Text(9, 33, 11), std::string(11, ' '));  // no banner yet
  EXPECT_EQ(h.con.tones.size(), 1u);
  Harness after(kNoConfig);
  after.Start("Esc");
  EXPECT_EQ(after.Text(9, 33, 11), "Tarvex V2.3");
  EXPECT_EQ(after.Text(19, 24, 30), std::string(30, ' '));
  Harness working(kNoConfig);
  working.Start("Esc Space");
  EXPECT_EQ(working.modes.mode, kScreenMode);
  EXPECT_EQ(working.Text(1, 1, 15), " [ESC] for Menu");
}

// No VARN.CFG is written to the harness directory, and the mode without one would be Screen, so
// File mode can only have come from the file in the current directory.
TEST(Startup, WithoutVarnTheConfigurationIsReadFromTheCurrentDirectory) {
  testing_support::TempDir cwd;
  cwd.Write("VARN.CFG", "SMODE= 2\r\n");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);
  Harness h(kNoConfig, {{"VARN", ""}});
  h.Start();
  // The working directory belongs to the whole process, so it is put back right after the start
  // and before the checks; otherwise later tests would run inside this temporary directory.
  EXPECT_EQ(chdir(old), 0);
  EXPECT_EQ(h.settings.configPath, "VARN.CFG");
  EXPECT_EQ(h.modes.mode, kFileMode);
}

TEST(Startup, CommandTailBecomesTheLoadNameAsTyped) {
  Harness h;
  // The leading blanks of the tail are dropped, while the lower case of the name is kept.
  h.Start("Space", "  letter.txt");
  EXPECT_EQ(h.session.loadName, "letter.txt");
}

// With a margin of 5 the empty first line gets 5 - 1 = 4 blanks, the cursor stands in column 5,
// and the border moves it to screen column 6.
TEST(Startup, ConfiguredLeftMarginPlacesTheCursorAndPadsTheLine) {
  Harness h("LEFMG= 5\r\n");
  h.Start();
  EXPECT_EQ(h.cursor.cursorCol, 5);
  EXPECT_EQ(h.con.screen().cursorCol, 6);
  EXPECT_EQ(h.doc.lines[1], "    ");
  EXPECT_EQ(h.Text(1, 49, 4), "   5");
}

TEST(MainLoop, InsTogglesTheWordAndTheCursorShape) {
  Harness h;
  h.Start();
  h.Run("Ins");
  // Both words fill the same ten cells, so the blanks after "Insert" must wipe the tail of
  // "Overtype".
  EXPECT_EQ(h.Text(1, 68, 10), " Insert   ");
  EXPECT_EQ(h.Attr(1, 68), kMainMenu);
  EXPECT_EQ(h.con.screen().cursorShape, console::CursorShape::Underline);
  h.Run("Ins");
  EXPECT_EQ(h.Text(1, 68, 10), " Overtype ");
  EXPECT_EQ(h.con.screen().cursorShape, console::CursorShape::Block);
}

TEST(MainLoop, InsertModeFromTheConfigurationStartsWithTheUnderline) {
  Harness h("INSRT=\r\n");
  h.Start();
  EXPECT_EQ(h.Text(1, 68, 10), " Insert   ");
  EXPECT_EQ(h.con.screen().cursorShape, console::CursorShape::Underline);
}

TEST(MainLoop, UnlistedAndLaterKeysLeaveTheScreenAsItWas) {
  Harness h;
  h.Start();
  // A copy and not a reference, because the live screen goes on changing while the keys run.
  console::Screen before = h.con.screen();
  h.Run("Ctrl-T Ctrl-A F7 Alt-X F12 Ctrl-Up");
  EXPECT_EQ(ScreenDifference(h.con.screen(), before), "");
}

TEST(CommandShell, RunsTheInterpreterAndRestoresTheScreen) {
  Harness h("SMODE= 2\r\n", {{"COMSPEC", "/usr/bin/my-shell"}});
  h.Start();
  // Changed behind the program's back, without a repaint, so the text can reach row 16 only if the
  // window is painted from the document again.
  h.doc.lines[1] = "kept text";
  // Stands in for the interpreter. It checks the screen at the moment of the call and leaves
  // output that must be gone after the return.
  h.con.onRun = [&](const std::string&) {
    EXPECT_EQ(h.Row(16), std::string(80, ' '));  // cleared while the interpreter runs
    h.con.screen().Write(5, 5, "shell output", 0x07);
    return 0;
  };
  h.Run("Shift-F2");
  ASSERT_EQ(h.con.programsRun.size(), 1u);
  EXPECT_EQ(h.con.programsRun[0], "/usr/bin/my-shell");
  EXPECT_EQ(h.Text(5, 5, 12), std::string(12, ' '));
  EXPECT_EQ(h.Text(16, 2, 9), "kept text");
  EXPECT_EQ(h.Row(15), Frame("╓", '\xc4', "╖"));
  EXPECT_EQ(h.Text(1, 1, 15), " [ESC] for Menu");
  EXPECT_EQ(h.modes.mode, kFileMode);
}

TEST(CommandShell, AnInterpreterThatCannotStartReachesTheGeneralTrap) {
  // Two runs with the same failure: in one the wrong keys leave the box open for its text to be
  // read, in the other Esc closes it and the whole screen must be as before.
  Harness shown, closed;
  for (Harness* h : {&shown, &closed}) {
    h->Start();
    h->con.onRun = [](const std::string&) { return -1; };
  }
  console::Screen before = closed.con.screen();
  shown.Run("Shift-F2 Enter x");  // only ESC closes the box
  EXPECT_EQ(shown.Text(19, 24, 35), "UNDOCUMENTED ERROR  2 write to me! ");
  closed.Run("Shift-F2 Esc");
  EXPECT_EQ(ScreenDifference(closed.con.screen(), before), "");
}

TEST(SetMode, ScreenToLineAndBackRestoresTheDocument) {
  Harness h;
  h.Start();
  h.doc.lines[1] = "first";
  h.doc.lines[2] = "second";
  h.doc.lines[3] = "third";
  h.doc.lineCount = 3;
  h.cursor.currentLine = 2;
  h.cursor.cursorRow = 5;
  tarvex::SetMode(h.p, kLineMode);
  EXPECT_EQ(h.modes.mode, kLineMode);
  EXPECT_EQ(h.doc.lineCount, 7);
  // Line mode sets the document aside and gives seven empty lines, one for each window row, with
  // the cursor on the last.
  EXPECT_EQ(h.cursor.currentLine, 7);
  EXPECT_EQ(h.cursor.cursorRow, 22);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(h.doc.lines[n], "");
  EXPECT_EQ(h.Row(15), Frame("╓", '\xc4', "╖"));
  h.doc.lines[7] = "typed";  // the typewriter lines are discarded
  tarvex::SetMode(h.p, kLineMode);  // already Line mode: nothing
  EXPECT_EQ(h.doc.lines[7], "typed");

  tarvex::SetMode(h.p, kScreenMode);
  EXPECT_EQ(h.doc.lineCount, 3);
  EXPECT_EQ(h.doc.lines[1], "first");
  EXPECT_EQ(h.doc.lines[3], "third");
  EXPECT_EQ(h.doc.lines[7], "");
  EXPECT_EQ(h.cursor.currentLine, 1);
  EXPECT_EQ(h.cursor.cursorRow, 4);
  EXPECT_EQ(h.Text(4, 2, 5), "first");
  EXPECT_FALSE(h.session.savedDocument.has_value());
}

// A run that starts in Line mode has no earlier document to bring back, so the typed line is
// dropped and File mode begins with one empty line.
TEST(SetMode, LineModeAtStartThenFileModeGivesAnEmptyOneLineDocument) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.doc.lines[7] = "typed";
  tarvex::SetMode(h.p, kFileMode);
  EXPECT_EQ(h.doc.lineCount, 1);
  EXPECT_EQ(h.doc.lines[1], "");
  EXPECT_EQ(h.doc.lines[7], "");
  EXPECT_EQ(h.cursor.cursorRow, 16);
}

TEST(SetMode, FileToScreenKeepsTheCurrentLineOnTheFirstWindowRow) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  for (int n = 1; n <= 30; ++n) h.doc.lines[n] = "line " + std::to_string(n);
  h.doc.lineCount = 30;
  h.cursor.currentLine = 20;
  h.cursor.cursorRow = 19;
  tarvex::SetMode(h.p, kScreenMode);
  EXPECT_EQ(h.cursor.currentLine, 20);
  EXPECT_EQ(h.cursor.cursorRow, 4);
  EXPECT_EQ(h.Text(4, 2, 7), "line 20");
  EXPECT_EQ(h.Text(14, 2, 7), "line 30");
  EXPECT_EQ(h.Text(15, 2, 7), "       ");
  EXPECT_EQ(h.Row(3), Frame("╓", '\xc4', "╖"));
}

}  // namespace
}  // namespace tarvex_test

namespace tarvex_test {
namespace {

TEST(Startup, TheCommandLineFileIsLoadedUnlessInLineMode) {
  Harness typed("SMODE= 3\r\n");
  typed.Start();
  typed.Type("Dear Sir,");
  typed.Run("Enter");
  typed.Type("a second line.");
  // Keys takes key names and Text takes literal characters, which a path needs. Both only queue
  // input; nothing is handled until Run enters the main loop.
  typed.con.Keys("Esc Q y");
  typed.con.Text(typed.dir.File("letter.txt"));
  typed.Run("Enter");
  // Makes sure the loop ended by quitting and not because the keys ran out.
  ASSERT_TRUE(typed.session.quit);

  // The new file has the name as typed; the command line finds it whatever the case.
  const std::string saved = typed.dir.Read("letter.txt");
  EXPECT_EQ(saved, "Dear Sir,\r\na second line.\r\n");
  EXPECT_FALSE(std::filesystem::exists(typed.dir.File("LETTER.TXT")));
  Harness again("SMODE= 3\r\n");
  // Every harness has a directory of its own, so the saved bytes are written again under the
  // lower-case name before the upper-case one is asked for.
  again.dir.Write("letter.txt", saved);
  again.Start("Space", again.dir.File("LETTER.TXT"));
  EXPECT_EQ(again.doc.lineCount, 2);
  EXPECT_EQ(again.doc.lines[1], "Dear Sir,");
  EXPECT_EQ(again.doc.lines[2], "a second line.");
  EXPECT_EQ(again.Text(4, 2, 9), "Dear Sir,");
  EXPECT_EQ(again.Text(5, 2, 14), "a second line.");

  Harness line("SMODE= 1\r\n");
  line.dir.Write("letter.txt", "Dear Sir,\r\n");
  line.Start("Space", line.dir.File("letter.txt"));
  EXPECT_EQ(line.doc.lines[7], "");
  EXPECT_EQ(line.doc.lines[1], "");
}

}  // namespace
}  // namespace tarvex_test

namespace tarvex_test {
namespace {

TEST(Startup, ACommandLineNameOfNoFileStartsANewDocumentOfThatName) {
  Harness h("SMODE= 3\r\nLEFMG= 3\r\n");
  const std::string name = h.dir.File("New Letter.txt");
  h.Start("Space", name);
  // An error box sounds a tone, so an empty list shows that none was opened.
  EXPECT_TRUE(h.con.tones.empty()) << "no error box";
  EXPECT_EQ(h.Text(19, 24, 26), std::string(26, ' '));
  EXPECT_EQ(h.Text(2, 24, 8), "New file");
  EXPECT_EQ(h.Attr(2, 24), kNormal);
  EXPECT_EQ(h.session.loadName, name);
  EXPECT_EQ(h.doc.lineCount, 1);
  EXPECT_EQ(h.doc.lines[1], "  ");
  EXPECT_EQ(h.con.screen().cursorCol, 4);

  h.Type("D");  // the next key takes the notice away
  EXPECT_EQ(h.Text(2, 24, 8), std::string(8, ' '));
  EXPECT_EQ(h.Text(4, 2, 3), "  D");
  // No name is typed here, so the file found below shows that the save used the name from the
  // command line.
  h.Run("Esc O F S Enter");
  EXPECT_TRUE(h.con.tones.empty()) << "no question: the file is new";
  EXPECT_EQ(h.dir.Read("New Letter.txt"), "  D\r\n");
  EXPECT_FALSE(std::filesystem::exists(h.dir.File("NEW LETTER.TXT")));
}

TEST(Startup, ANewNameInADirectoryThatIsNotThereStillGivesTheLoadMessage) {
  Harness h("SMODE= 3\r\n");
  // The script holds no key for the box, so the run ends with the message still on the screen.
  h.Start("Space", h.dir.File("no-such-dir/new.txt"));
  EXPECT_EQ(h.Text(19, 24, 26), "Error trying to load file ");
  EXPECT_EQ(h.Text(2, 24, 8), std::string(8, ' '));
  Harness line("SMODE= 1\r\n");
  line.Start("Space", line.dir.File("new.txt"));  // Line mode loads nothing
  EXPECT_EQ(line.Text(2, 24, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace tarvex_test
