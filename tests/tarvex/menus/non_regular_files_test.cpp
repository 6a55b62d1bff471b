// Nothing the program is given to read, save or print on holds it: a FIFO or a device as a document or a
// configuration is refused at once, a printer command that hangs is given up on, and the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "console/platform/printer.h"
#include "tarvex/printer/effects.h"
#include "tests/support/child_process.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

constexpr std::string_view kConfigMessage = "Error trying to read VARN.CFG ";
constexpr std::string_view kLoadMessage = "Error trying to load file ";
constexpr std::string_view kSaveMessage = "Error trying to save file ";
constexpr std::string_view kMacroMessage = "Error trying to read VARN.MAC ";

// Runs `scenario` in a child process, where a blocked open cannot hold the tests: its result, or 255 when it
// was still waiting after 5 s. A scenario returns 0 when all went as expected, or the number of the first
// check that did not.
int Bounded(const std::function<int()>& scenario) {
  return testing_support::InChild(testing_support::RunAs::Self, [&] {
    alarm(5);
    return scenario();
  });
}

std::string Fifo(const Harness& h, std::string_view name) {
  const std::string path = h.dir.File(name);
  EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
  return path;
}

// Types `name` into the text entry box that is open, over what it holds.
void EnterName(Harness& h, const std::string& name) {
  for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
  h.con.Text(name);
  h.con.Keys("Enter");
}

bool BoxShows(const Harness& h, std::string_view message) {
  return h.Text(19, 24, static_cast<int>(message.size())) == message;
}

TEST(SpecialFiles, ConfigurationThatIsAFifoGivesTheBoxAtStartAndTheDefaults) {
  EXPECT_EQ(Bounded([] {
              Harness box(kNoConfig);
              Fifo(box, "VARN.CFG");
              box.Start("");
              if (!BoxShows(box, kConfigMessage)) return 1;
              Harness working(kNoConfig);
              Fifo(working, "VARN.CFG");
              working.Start("Esc Space");
              if (working.modes.mode != tarvex::kScreenMode) return 2;
              working.Type("typed");
              return working.doc.lines[1] == "typed" ? 0 : 3;
            }),
            0);
}

TEST(SpecialFiles, CommandLineDocumentThatIsAFifoOrADeviceIsRefused) {
  for (const char* name : {"fifo", "/dev/zero"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Bounded([&] {
                Harness h;
                const std::string path = name[0] == '/' ? std::string(name) : Fifo(h, name);
                h.Start("Space", path);
                if (!BoxShows(h, kLoadMessage)) return 1;
                h.Run("Esc");
                h.Type("on");
                return h.doc.lineCount == 1 && h.doc.lines[1] == "on" ? 0 : 2;
              }),
              0);
  }
}

TEST(SpecialFiles, FileMenuRefusesAFifoToLoadOrSaveAndKeepsEditing) {
  EXPECT_EQ(Bounded([] {
              Harness h("SMODE= 2\r\n");
              const std::string fifo = Fifo(h, "pipe.txt");
              h.Start();
              h.Type("kept");
              h.con.Keys("Esc O F S");
              EnterName(h, fifo);
              h.Run("");
              if (!BoxShows(h, kSaveMessage)) return 1;
              h.Run("Esc");
              if (h.doc.lines[1] != "kept") return 2;
              struct stat st {};
              if (lstat(fifo.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return 3;

              h.con.Keys("Esc O F L N");  // the changes are let go
              EnterName(h, fifo);
              h.Run("");
              if (!BoxShows(h, kLoadMessage)) return 4;
              h.Run("Esc");
              h.Type("new");
              return h.doc.lineCount == 1 && h.doc.lines[1] == "new" ? 0 : 5;
            }),
            0);
}

TEST(SpecialFiles, LoadConfigAndTheMacroLibraryRefuseAFifo) {
  EXPECT_EQ(Bounded([] {
              Harness h("SMODE= 1\r\n");
              const std::string fifo = Fifo(h, "OTHER.CFG");
              Fifo(h, "VARN.MAC");
              h.Start();
              h.con.Keys("Esc O L");
              EnterName(h, fifo);
              h.Run("");
              if (!BoxShows(h, kConfigMessage)) return 1;
              h.Run("Esc");
              h.con.Keys("AT Enter Esc");
              bool shown = false;
              h.con.onShow = [&](const console::Screen& s) {
                shown = shown || s.Text(19, 24, static_cast<int>(kMacroMessage.size())) == kMacroMessage;
              };
              tarvex::NamedMacroCommand(h.p);
              return shown ? 0 : 2;
            }),
            0);
}

// A printer command that hangs, after its last byte or with the pipe full: the general trap with 152 once the
// limit has passed (short here), and the document is there to edit on.
TEST(SpecialFiles, PrinterCommandThatHangsIsNotReadyAndEditingGoesOn) {
  for (int lines : {1, 2000}) {
    SCOPED_TRACE(std::to_string(lines) + " lines");
    Harness h("SMODE= 3\r\nTOPMG= 0\r\nFSIZE= 2000\r\n", {{"VARN_LPT1", "|exec sleep 5"}});
    h.printer.SetLimits({.stallMs = 100, .exitMs = 100, .killGraceMs = 100});
    h.Start();
    for (int n = 1; n <= lines; ++n) h.doc.lines[n] = "letter";
    h.doc.lineCount = lines;
    std::string box;
    h.con.onShow = [&](const console::Screen& s) {
      if (box.empty() && s.Text(19, 24, 18) == "UNDOCUMENTED ERROR") box = s.Text(19, 24, 37);
    };
    const auto start = std::chrono::steady_clock::now();
    h.Run("Esc O P P Esc End");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(box, "UNDOCUMENTED ERROR  152 write to me! ");
    h.Type("s");
    EXPECT_EQ(h.doc.lines[1], "letters");
    EXPECT_EQ(h.doc.lineCount, lines);
  }
}

}  // namespace
}  // namespace tarvex_test
