// The error box, the general trap and the file-operation trap.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/pure/failure.h"
#include "console/pure/headless.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/support/temp_dir.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

TEST(ErrorBox, ColumnsFollowTheMessageLengthWithHalvesToEven) {
  struct Case {
    int length, left, right;
  } cases[] = {{0, 22, 61}, {21, 22, 61}, {36, 22, 61}, {37, 22, 61}, {40, 20, 63},
               {57, 12, 71}, {59, 10, 73}, {60, 10, 73}, {61, 10, 73}, {63, 8, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const tarvex::Box box = tarvex::ErrorBoxFor(c.length);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.right, c.right);
  }
}

TEST(ErrorBox, ShortMessageBoxWaitsForEscOnlyAndRestoresTheWindow) {
  Harness h;
  h.Start();
  for (int n = 1; n <= 19; ++n) h.doc.lines[n] = std::string(78, static_cast<char>('a' + n % 26));
  h.doc.lineCount = 19;
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
  console::Screen before = h.con.screen();

  h.con.Keys("Enter x Space F1 Up");
  EXPECT_THROW(tarvex::ErrorBox(h.p, "Line too long"), console::ScriptEnd);
  const std::string bar = Cp437("║"), dbl = Cp437("═");
  std::string top = Cp437("╔") + dbl + " Error ";
  for (int i = 0; i < 30; ++i) top += dbl;
  EXPECT_EQ(h.Text(18, 22, 40), top + Cp437("╗"));
  EXPECT_EQ(h.Text(19, 22, 40), bar + " Line too long" + std::string(24, ' ') + bar);
  EXPECT_EQ(h.Text(20, 22, 40), bar + " Press [ESC] to continue" + std::string(14, ' ') + bar);
  std::string bottom = Cp437("╚");
  for (int i = 0; i < 38; ++i) bottom += dbl;
  EXPECT_EQ(h.Text(21, 22, 40), bottom + Cp437("╝"));
  EXPECT_EQ(h.Attr(19, 24), 0x38);
  EXPECT_EQ(h.Text(19, 21, 1), before.Text(19, 21, 1));
  EXPECT_EQ(h.Text(19, 62, 1), before.Text(19, 62, 1));
  ASSERT_EQ(h.con.tones.size(), 1u);
  EXPECT_EQ(h.con.tones[0], (console::ToneRecord{1000, 165}));

  h.con.Keys("Esc");
  tarvex::ErrorBox(h.p, "Line too long");  // a second box: beeps again, closes on ESC
  EXPECT_EQ(h.con.tones.size(), 2u);
  before.cursorVisible = h.con.screen().cursorVisible;
  EXPECT_EQ(ScreenDifference(h.con.screen(), before), "");
}

TEST(ErrorBox, SixtyCharacterMessageSpansColumnsTenToSeventyThree) {
  Harness h("NOBEP=\r\n");
  h.Start();
  std::string message(60, 'm');
  // With no keys queued the box ends the script at its first read and stays on the screen.
  h.con.Keys("");
  EXPECT_THROW(tarvex::ErrorBox(h.p, message), console::ScriptEnd);
  EXPECT_EQ(h.Text(18, 10, 1), Cp437("╔"));
  EXPECT_EQ(h.Text(18, 73, 1), Cp437("╗"));
  EXPECT_EQ(h.Text(18, 9, 1), " ");
  EXPECT_EQ(h.Text(19, 12, 60), message);
  EXPECT_TRUE(h.con.tones.empty());  // NOBEP
}

TEST(ErrorBox, ClosingInFileModeLeavesRowsOutsideTheWindowBlank) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  for (int n = 1; n <= 60; ++n) h.doc.lines[n] = "text of line " + std::to_string(n);
  h.doc.lineCount = 60;
  h.cursor.currentLine = 40;
  h.cursor.cursorRow = 22;
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
  h.con.Keys("Esc");
  tarvex::ErrorBox(h.p, "No window in screen mode");
  EXPECT_EQ(h.Text(18, 2, 78), "text of line 36" + std::string(63, ' '));
  EXPECT_EQ(h.Text(21, 2, 15), "text of line 39");
}

TEST(GeneralTrap, ReportsTheNumberRedrawsAndKeepsEverything) {
  EXPECT_EQ(tarvex::UndocumentedMessage(25), "UNDOCUMENTED ERROR  25 write to me! ");
  Harness h("SMODE= 2\r\n");
  h.Start();
  h.doc.lines[1] = "hello";
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
  h.cursor.cursorCol = 3;
  h.cursor.cursorPos = 3;
  h.Run("");
  console::Screen before = h.con.screen();

  h.con.Keys("Enter Esc");
  tarvex::GeneralTrap(h.p, 160);
  EXPECT_EQ(h.Text(1, 45, 21), "Col:      Line:      ");  // the numbers come with the next turn
  h.Run("");
  EXPECT_EQ(h.con.tones.size(), 1u);
  EXPECT_EQ(h.doc.lines[1], "hello");
  EXPECT_EQ(h.cursor.cursorCol, 3);
  EXPECT_TRUE(h.con.ScriptUsedUp());
  before.cursorVisible = h.con.screen().cursorVisible;
  EXPECT_EQ(ScreenDifference(h.con.screen(), before), "");
}

// The failing command leads into the trap, and the trap's own box then fails at its tone. No Esc
// is queued: a box that was still waiting would swallow Ins, and the Insert display would not
// change.
TEST(GeneralTrap, AFailureInsideTheTrapDoesNotHang) {
  Harness h;
  h.Start();
  console::Screen before = h.con.screen();
  h.con.onTone = [](int, int) { throw console::Failure(console::failure::kHardwareFailure); };
  h.con.onRun = [](const std::string&) { return -1; };
  h.Run("Shift-F2 Ins");  // the box fails at its tone; the screen is redrawn and the next key works
  EXPECT_EQ(h.Text(18, 22, 40), before.Text(18, 22, 40));
  EXPECT_EQ(h.Text(1, 68, 10), " Insert   ");
}

TEST(GeneralTrap, AnIndexOutOfRangeInsideACommandIsReportedAndTheDocumentKept) {
  // Two runs are needed because one stops with the box open, to read the message, and the other
  // closes it and goes on editing.
  Harness shown, after;
  for (Harness* h : {&shown, &after}) {
    h->indexErrors = tarvex::IndexErrors::Trapped;  // as users run it
    h->Start();
    h->doc.lines[1] = "keep me";
    // The lambda names its return type because a body that only throws would otherwise be taken to
    // return void.
    h->con.onRun = [](const std::string&) -> int { throw std::out_of_range("a command indexed past a line"); };
  }
  shown.Run("Shift-F2");
  // The message has 37 characters, so half of it rounds to 18, the box starts at column 22 and the
  // text at 24.
  EXPECT_EQ(shown.Text(19, 24, 37), "UNDOCUMENTED ERROR  201 write to me! ");
  after.Run("Shift-F2 Esc End");  // the box closes and editing goes on
  EXPECT_EQ(after.doc.lines[1], "keep me");
  // End goes to the column after the 7 characters of "keep me".
  EXPECT_EQ(after.cursor.cursorCol, 8);
}

// Run only as a child of the test below: an index error inside a command, with the trap as the tests have it.
TEST(IndexErrors, DISABLED_RaisedInsideACommand) {
  Harness h;
  h.Start();
  h.con.onRun = [](const std::string&) -> int { throw std::out_of_range("indexed past a line"); };
  h.Run("Shift-F2");
  // This is reached only if the exception was caught on the way. The parent test searches the
  // output for this text and expects not to find it.
  ADD_FAILURE() << "the run went on after the index error";
}

// In the tests an index or length error is not trapped: it ends the run at the throw, and the stack printed
// still holds the frames between the command and the test.
TEST(IndexErrors, EndTheTestRunWithTheStackOfTheThrow) {
  // The child aborts, so its own temporary directory stays: it makes it inside this test's.
  const testing_support::TempDir scratch;
  const std::string command = "TMPDIR='" + scratch.path() + "' /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_also_run_disabled_tests"
                              " --gtest_filter=IndexErrors.DISABLED_RaisedInsideACommand 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
  const int status = pclose(child);
  SCOPED_TRACE(output);
  const bool aborted = (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
                       (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGABRT);
  EXPECT_TRUE(aborted) << "status " << status;
  EXPECT_NE(output.find("[ RUN      ] IndexErrors.DISABLED_RaisedInsideACommand"), std::string::npos);
  EXPECT_NE(output.find("indexed past a line"), std::string::npos);
  EXPECT_NE(output.find("Stack at the throw"), std::string::npos);
  EXPECT_NE(output.find("MainLoopStep"), std::string::npos);  // not unwound: the main loop is still there
  EXPECT_EQ(output.find("UNDOCUMENTED"), std::string::npos);
  EXPECT_EQ(output.find("went on after"), std::string::npos);
}

TEST(FileOperationTrap, ShowsItsOwnMessageAndEndsTheOperation) {
  Harness h("NOBEP=\r\n");
  h.Start();
  bool after = false;
  // Esc must be queued beforehand, because the message box opens and waits inside
  // RunFileOperation.
  h.con.Keys("Esc");
  // The throw leaves the operation at once, so the assignment after it must not run.
  // RunFileOperation catches the failure and reports it as false.
  bool ok = tarvex::RunFileOperation(h.p, "Error trying to load file ", [&] {
    throw console::Failure(console::failure::kFileNotFound);
    after = true;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(after);
  EXPECT_TRUE(h.con.ScriptUsedUp());  // the box was shown and closed with ESC
  // No key is queued here, so a box shown by mistake would end the script with an exception.
  EXPECT_TRUE(tarvex::RunFileOperation(h.p, "unused", [] {}));
}

}  // namespace
}  // namespace tarvex_test
