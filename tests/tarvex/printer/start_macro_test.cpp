// The START macro goes out once, and counts as sent only when the printer took it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

constexpr std::string_view kStart = "\x1b@\x1bt\x01\x1b" "6";
constexpr std::string_view kConfig = "START= 027,064,027,116,001,027,054\r\nTOPMG= 0\r\n";

// A print that fails before its bytes reached a printer, then the same print on a working port (LPT2: is a
// file): the START macro leads the second one, in Screen mode (the Print menu) and in Line mode (Enter).
TEST(StartMacro, AFailedPrintLeavesItForTheNextPrint) {
  struct Printer {
    std::string_view name;
    std::string target;
    std::string_view message;
  } printers[] = {
      {"a missing device", "/dev/no-such-lp7", "UNDOCUMENTED ERROR  152"},
      {"a full device", "/dev/full", "UNDOCUMENTED ERROR  159"},
      {"a command that took it and failed", "|cat > /dev/null; exit 3", "UNDOCUMENTED ERROR  160"},
  };
  for (const Printer& printer : printers) {
    SCOPED_TRACE(std::string(printer.name));
    Harness failed(std::string(kConfig) + "SMODE= 3\r\n", {{"VARN_LPT1", printer.target}});
    failed.Start();
    failed.Run("Esc O P P");
    EXPECT_EQ(failed.Text(19, 24, static_cast<int>(printer.message.size())), printer.message);

    // The error box is closed with ESC, then LPT2: is chosen in the Ports menu.
    Harness screen(std::string(kConfig) + "SMODE= 3\r\n", {{"VARN_LPT1", printer.target}});
    screen.Start();
    screen.doc.lines[1] = "letter";
    screen.Run("Esc O P P Esc Esc O C 2 Esc O P P");
    EXPECT_EQ(screen.dir.Read("LPT2.PRN"), std::string(kStart) + "letter\r\n");

    Harness line(std::string(kConfig) + "SMODE= 1\r\n", {{"VARN_LPT1", printer.target}});
    line.Start();
    line.Type("one");
    line.Run("Enter Esc Esc O C 2");
    line.Type("two");
    line.Run("Enter");
    line.Type("three");
    line.Run("Enter");
    EXPECT_EQ(line.dir.Read("LPT2.PRN"), std::string(kStart) + "two\r\nthree\r\n");
  }
}

// A START macro with a field outside 0 to 255 fails on its own every time: the bytes before the field go out
// once and it counts as sent, so that later prints get through.
TEST(StartMacro, AFieldOutOfRangeFailsOnceAndPrintingGoesOn) {
  constexpr std::string_view kBadStart = "START= 027,999\r\nTOPMG= 0\r\nSMODE= 3\r\n";
  Harness failed(kBadStart);
  failed.Start();
  failed.Run("Esc O P P");
  EXPECT_EQ(failed.Text(19, 24, 23), "UNDOCUMENTED ERROR  201");
  Harness h(kBadStart);
  h.Start();
  h.doc.lines[1] = "letter";
  h.Run("Esc O P P Esc Esc O P P");
  EXPECT_EQ(h.Printed(), "\x1bletter\r\n");
  EXPECT_EQ(h.Text(19, 24, 23), std::string(23, ' '));
}

}  // namespace
}  // namespace tarvex_test
