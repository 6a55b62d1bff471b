// Printing documents: the bytes that reach the printer for pages, codes, windows, paging and ports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tarvex/core/config.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/printer/printing.h"
#include "tests/support/pty_pair.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

// The printer used by the tests that need real bytes: bold on is ESC E, bold off ESC F, underline
// on ESC - 1. NNN stands where the number stored with a page length or micro spacing code goes.
// Italics are left out on purpose of the table below, whose undefined effect relies on that, and
// there is no START macro, so nothing precedes the expected output unless a test adds one.
constexpr std::string_view kMacros =
    "BLDON= 027,069\r\nBLDOF= 027,070\r\nUNDON= 027,045,001\r\nFFEED= 012\r\nPGLEN= 027,067,NNN\r\n"
    "MSSPC= 027,074,NNN\r\n";

// Builds a code as the document stores it: marker, code byte, optional payload, marker. Code(5) is
// three characters long, and Code(31, "066") carries its number as text between the markers.
std::string Code(int byte, std::string_view payload = "") {
  return std::string(1, kEffectMarker) + static_cast<char>(byte) + std::string(payload) + kEffectMarker;
}

// The top margin as the printer receives it, one CR LF for each line; zero gives an empty string.
std::string Blank(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\r\n";
  return out;
}

// Writes the document directly, without typing, so the cursor stays where Start left it. Lines
// count from 1, and lineCount has to be set as well because the text alone does not tell how long
// the document is.
void Fill(Harness& h, int count) {
  for (int n = 1; n <= count; ++n) h.doc.lines[n] = "L" + std::to_string(n);
  h.doc.lineCount = count;
}

// The printed form of what Fill stored, both ends included: (6, 8) gives L6, L7 and L8, and (55,
// 55) a single line.
std::string NumberedLines(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += "L" + std::to_string(n) + "\r\n";
  return out;
}

TEST(PrintDocument, PagesOfLinesPerPageEachWithTopMarginAndFormFeed) {
  struct Case {
    int lines;
    std::string expected;
  } cases[] = {
      {54, Blank(6) + NumberedLines(1, 54) + "\x0c"},
      {55, Blank(6) + NumberedLines(1, 54) + "\x0c" + Blank(6) + NumberedLines(55, 55) + "\x0c"},
      {1, Blank(6) + NumberedLines(1, 1) + "\x0c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Harness h(std::string(kMacros) + "SMODE= 3\r\n");
    h.Start();
    Fill(h, c.lines);
    tarvex::PrintDocument(h.p);
    EXPECT_EQ(h.Printed(), c.expected);
  }
}

// An untouched document still counts as one empty line, so it prints the margin, one CR LF and the
// form feed.
TEST(PrintDocument, TheEmptyDocumentAndAnEmptyFormFeed) {
  Harness h("FFEED= 012\r\n");
  h.Start();
  tarvex::PrintDocument(h.p);
  EXPECT_EQ(h.Printed(), Blank(6) + "\r\n\x0c");
  // With neither a form feed macro nor a margin, nothing marks the page break.
  Harness noFeed("TOPMG= 0\r\n");
  noFeed.Start();
  Fill(noFeed, 2);
  // One line per page makes two pages out of two lines, so the output would show anything sent
  // between them.
  noFeed.settings.linesPerPage = 1;
  tarvex::PrintDocument(noFeed.p);
  EXPECT_EQ(noFeed.Printed(), "L1\r\nL2\r\n");
}

// PrintLines sends the lines alone: the form feed macro is defined and the default margin is 6,
// yet neither appears in the expected bytes.
TEST(PrintLines, CodesGoOutInTheirPlaces) {
  struct Case {
    std::string_view name;
    std::string line;
    // Numbers stored as text go out as one byte: "066" in a page length code becomes 0x42, the
    // letter B, after ESC C. A named macro separates its fields with commas, user codes end each
    // with a slash, and both give the same bytes.
    std::string printed;
  } cases[] = {
      {"bold word", "a " + Code(5) + "bold" + Code(16) + " end", "a \x1b" "Ebold\x1b" "F end\r\n"},
      {"adjacent codes", Code(5) + Code(6) + "x", "\x1b" "E\x1b-\x01x\r\n"},
      {"a code at the end", "ab" + Code(5), "ab\x1b" "E\r\n"},
      {"page length 66", Code(31, "066") + "t", "\x1b" "CBt\r\n"},
      {"micro spacing 5", Code(30, "005"), "\x1bJ\x05\r\n"},
      {"a named macro", Code(24, "027,064"), "\x1b@\r\n"},
      {"user codes", Code(32, "027/064/"), "\x1b@\r\n"},
      {"an undefined effect sends nothing", Code(9) + "i", "i\r\n"},
      {"a lone marker hides the rest", "ab" + std::string(1, kEffectMarker) + "cd", "ab\r\n"},
      {"an empty line", "", "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Harness h(kMacros);
    h.Start();
    h.doc.lines[1] = c.line;
    tarvex::PrintLines(h.p, 1, 1);
    EXPECT_EQ(h.Printed(), c.printed);
  }
}

// Printed() accumulates over the whole test, so each expectation repeats the earlier output and
// adds the new part.
TEST(PrintDocument, TheStartMacroOnceAndAgainAfterAReload) {
  Harness h("START= 027,064\r\nTOPMG= 0\r\n");
  h.Start();
  h.doc.lines[1] = "x";
  tarvex::PrintDocument(h.p);
  tarvex::PrintDocument(h.p);
  EXPECT_EQ(h.Printed(), "\x1b@x\r\nx\r\n");
  // Applying a START line makes the macro due again, even though the earlier one was already sent.
  tarvex::ApplyConfigurationLine(h.p, "START= 027,082,002");
  tarvex::PrintDocument(h.p);
  EXPECT_EQ(h.Printed(), "\x1b@x\r\nx\r\n\x1bR\x02x\r\n");
}

// Follows one effect from the Fonts menu to the paper: Screen mode stores codes in the line and
// sends nothing, and printing turns them into bytes. START leads, ahead of the top margin.
TEST(PrintMenu, BoldWordPrintedFromTheMenus) {
  Harness h(std::string(kMacros) + "SMODE= 3\r\nSTART= 027,064\r\nTOPMG= 2\r\n");
  h.Start();
  h.Type("a ");
  h.Run("Esc F B O");
  h.Type("bold");
  h.Run("Esc F B F");
  h.Run("Esc O P P");
  EXPECT_EQ(h.doc.lines[1], "a " + Code(5) + "bold" + Code(16));
  EXPECT_EQ(h.Printed(), "\x1b@" + Blank(2) + "a \x1b" "Ebold\x1b" "F\r\n\x0c");
  EXPECT_EQ(h.Text(6, 2, 11), std::string(11, ' '));  // the menus closed
}

TEST(PrintWindow, PrintsFromTheLineOnTheWindowsFirstRow) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  Fill(h, 30);
  h.cursor.currentLine = 10;
  h.cursor.cursorRow = 20;  // the window's first row shows line 6
  h.Run("Esc O P W 3");
  EXPECT_EQ(h.Printed(), NumberedLines(6, 8));
  EXPECT_EQ(h.Text(9, 52, 5), std::string(5, ' '));
  Harness past("SMODE= 2\r\n");
  past.Start();
  Fill(past, 2);
  past.Run("Esc O P W 4");  // lines past the end print as empty lines
  EXPECT_EQ(past.Printed(), NumberedLines(1, 2) + "\r\n\r\n");
}

// Each script stops at a different moment: the first leaves the number menu open to be looked at,
// the second closes it with ESC and finds the Print menu still there and nothing printed.
TEST(PrintWindow, TheMenuOfSevenAndItsEsc) {
  Harness shown("SMODE= 1\r\n");
  shown.Start();
  shown.Run("Esc O P P");  // Print in Line mode is the window
  EXPECT_EQ(shown.Text(10, 53, 3), " 1 ");
  EXPECT_EQ(shown.Text(16, 53, 3), " 7 ");
  EXPECT_EQ(shown.Text(9, 52, 5), "\xc9\xcd\xcd\xcd\xbb");
  Harness esc("SMODE= 1\r\n");
  esc.Start();
  esc.Run("Esc O P P Esc");  // the Print menu stays
  EXPECT_EQ(esc.Text(8, 40, 7), " Print ");
  EXPECT_EQ(esc.Text(10, 52, 5), std::string(5, ' '));
  EXPECT_EQ(esc.Printed(), "");
}

// The first script ends while the message is up; the second adds the ESC that dismisses it.
TEST(PrintMenu, WindowInScreenModeIsRefusedAndTheMenuStays) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Run("Esc O P W");
  EXPECT_EQ(h.Text(19, 24, 24), "No window in screen mode");
  Harness after("SMODE= 3\r\n");
  after.Start();
  after.Run("Esc O P W Esc");
  EXPECT_EQ(after.Text(8, 40, 7), " Print ");
  EXPECT_EQ(after.Attr(10, 38), 0x03);  // still on Window
}

TEST(PagingDialog, BothFieldsAndBothRefusals) {
  struct Case {
    // The field opens with the current value and edits at its end, so two Bksp clear "54" before
    // new digits go in. After a refusal a single ESC uses up the script and ends the dialog.
    std::string_view keys;
    // The settings left afterwards. Each field is stored when it is accepted, so 40 stays although
    // the margin 21 that follows is refused.
    int linesPerPage, topMargin;
  } cases[] = {
      {"Bksp Bksp 6 6 Enter Bksp 3 Enter", 66, 3},
      {"Bksp Bksp 1 0 1 Enter Esc", 54, 6},     // 101: "Too many text lines on page"
      {"Bksp Bksp 4 0 Enter Bksp 2 1 Enter Esc", 40, 6},  // 21: "Top margin too large"
      {"Esc", 54, 6},
      {"Bksp Bksp 5 0 Enter Esc", 50, 6},       // ESC in the second field keeps the first
      {"Bksp Bksp 0 Enter Bksp 0 Enter", 1, 0},  // 0 lines per page is taken as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    Harness h;
    h.Start();
    h.con.Keys(c.keys);
    tarvex::PagingDialog(h.p);
    EXPECT_EQ(h.settings.linesPerPage, c.linesPerPage);
    EXPECT_EQ(h.settings.topMargin, c.topMargin);
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
  // With no keys the first read throws ScriptEnd, which leaves the dialog on the screen as it was
  // drawn.
  Harness first;
  first.Start();
  first.con.Keys("");
  EXPECT_THROW(tarvex::PagingDialog(first.p), console::ScriptEnd);
  EXPECT_EQ(first.Text(16, 54, 20), "Text Lines Per Page:");
  EXPECT_EQ(first.Text(17, 54, 12), "[ESC] - Quit");
  EXPECT_EQ(first.Text(21, 56, 8), "0 to 100");
  EXPECT_EQ(first.Text(19, 57, 3), "54 ");
  Harness second;
  second.Start();
  second.con.Keys("Enter");
  EXPECT_THROW(tarvex::PagingDialog(second.p), console::ScriptEnd);
  // The trailing blanks matter: they wipe the end of the longer caption, and likewise the last
  // digit of "0 to 100", left by the first field.
  EXPECT_EQ(second.Text(16, 54, 20), "Top Margin Lines:   ");
  EXPECT_EQ(second.Text(21, 56, 8), "0 to 20 ");
  EXPECT_EQ(second.Text(19, 57, 3), "6  ");
  Harness refused;
  refused.Start();
  refused.con.Keys("Bksp Bksp 2 0 0 Enter");
  EXPECT_THROW(tarvex::PagingDialog(refused.p), console::ScriptEnd);
  EXPECT_EQ(refused.Text(19, 24, 27), "Too many text lines on page");
}

// Printed() stays empty because the bytes go to the file of the chosen port instead.
TEST(PortsMenu, ChoosesThePortForLaterOutput) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Run("Esc O C 2");
  EXPECT_EQ(h.printer.port(), 2);
  h.Type("x");
  h.Run("Enter");
  EXPECT_EQ(h.dir.Read("LPT2.PRN"), "x\r\n");
  EXPECT_EQ(h.Printed(), "");
  h.Run("Esc O C");
  EXPECT_EQ(h.Attr(10, 38), 0x03);  // reopens on LPT2
}

TEST(PrintDocument, ACommandPrinterGetsOneJobPerPrintOperation) {
  testing_support::TempDir dir;
  const std::string out = dir.File("jobs");
  // The command appends END when its input closes, so each END marks one finished job; >> keeps
  // the first job's output when the second runs.
  Harness h("SMODE= 3\r\nTOPMG= 0\r\nFFEED= 012\r\n", {{"VARN_LPT1", "|cat >> " + out + "; echo END >> " + out}});
  h.Start();
  Fill(h, 3);
  h.settings.linesPerPage = 2;  // two pages, one job
  tarvex::PrintDocument(h.p);
  EXPECT_EQ(dir.Read("jobs"), "L1\r\nL2\r\n\x0cL3\r\n\x0c" "END\n");
  tarvex::PrintDocument(h.p);
  EXPECT_EQ(dir.Read("jobs"), "L1\r\nL2\r\n\x0cL3\r\n\x0c" "END\nL1\r\nL2\r\n\x0cL3\r\n\x0c" "END\n");
}

// A printer that fails: the general trap with its number, and the program carries on.
TEST(PrinterFailures, TheErrorBoxThenEditingGoesOn) {
  testing_support::TempDir dir;
  std::string fifo = dir.File("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string_view name;
    std::string target;
    std::string message;
  } cases[] = {
      {"a FIFO nobody reads", fifo, "UNDOCUMENTED ERROR  152 write to me! "},
      {"a full device", "/dev/full", "UNDOCUMENTED ERROR  159 write to me! "},
      {"a command that fails", "|cat > /dev/null; exit 3", "UNDOCUMENTED ERROR  160 write to me! "},
      {"a missing device", "/dev/no-such-lp7", "UNDOCUMENTED ERROR  152 write to me! "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Harness shown("SMODE= 3\r\n", {{"VARN_LPT1", c.target}});
    shown.Start();
    shown.doc.lines[1] = "letter";
    shown.Run("Esc O P P");
    EXPECT_EQ(shown.Text(19, 24, static_cast<int>(c.message.size())), c.message);

    // A fresh harness, since the script above ended inside the error box. One ESC closes it, End
    // goes behind "letter", and the typed s shows that keys reach the text again.
    Harness goesOn("SMODE= 3\r\n", {{"VARN_LPT1", c.target}});
    goesOn.Start();
    goesOn.doc.lines[1] = "letter";
    goesOn.Run("Esc O P P Esc End");
    goesOn.Type("s");
    EXPECT_EQ(goesOn.doc.lines[1], "letters");
    EXPECT_EQ(goesOn.Text(4, 2, 7), "letters");
  }
}

// A printer that stops taking bytes part way through a print: a FIFO whose reader stops reading, a serial
// printer held by flow control (a pseudo-terminal nobody reads). The box with 152 after the stall limit, and
// editing goes on.
TEST(PrinterFailures, APrinterThatStopsTakingBytesIsNotReady) {
  testing_support::TempDir dir;
  std::string fifo = dir.File("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // An open reader lets the program open the FIFO for writing, so the failure comes from the
  // stalled write and not from the open.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, and never read
  ASSERT_GE(reader, 0);
  testing_support::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  for (const std::string& target : {fifo, pty.slavePath()}) {
    SCOPED_TRACE(target);
    Harness h("SMODE= 3\r\nTOPMG= 0\r\n", {{"VARN_LPT1", target}});
    // A short limit keeps the test quick.
    h.printer.SetStallTimeout(20);
    h.Start();
    // 900 lines of 100 characters and CR LF make 91,800 bytes, above the 65,536 a Linux pipe holds
    // by default.
    for (int n = 1; n <= 900; ++n) h.doc.lines[n] = std::string(100, 'x');  // more than either holds
    h.doc.lineCount = 900;
    // Should the print block for good, the far end is read after a few seconds: the test fails, not hangs.
    std::atomic<bool> done{false};
    std::thread rescue([&] {
      for (int waited = 0; waited < 5000 && !done; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      while (!done) pty.Read(std::string::npos, 10);
    });
    h.Run("Esc O P P");
    // Must come before the join: the rescue thread loops until it sees this flag.
    done = true;
    rescue.join();
    EXPECT_EQ(h.Text(19, 24, 37), "UNDOCUMENTED ERROR  152 write to me! ");
    h.Run("Esc Home");
    h.Type("s");
    EXPECT_EQ(h.doc.lines[1], "s" + std::string(99, 'x'));  // overtype
    pty.ReadAll(0);
  }
  // Held open through both passes, because a FIFO without a reader fails at once instead of
  // stalling.
  close(reader);
}

}  // namespace
}  // namespace tarvex_test
