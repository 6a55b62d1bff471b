// Macro texts to bytes, the START macro and the inserted code.
#include <gtest/gtest.h>

#include "console/pure/failure.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/macros.h"
#include "tarvex/printer/effect_codes.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

// Turns macro texts into printer bytes, first through MacroBytes alone, then through SendMacro and
// SendStartMacroOnce with the bytes read back by Printed; the last test puts codes into a line. A
// field is three characters and the one after it is skipped whatever it is: "27,45" gives "27,",
// skips "4" and reads "5", hence bytes 27 and 5.
TEST(Macros, FieldsOfThreeCharactersEachWithOneSeparator) {
  struct Case {
    std::string_view macro, parameter;
    // Chooses how NNN is sent: as one byte, where 066 becomes "B", or as decimal digits, where it
    // becomes "66".
    bool numeric;
    std::string bytes;
  } cases[] = {
      {"", "", false, ""},
      {"027,064", "", false, "\x1b@"},
      {"027/045/", "", false, "\x1b-"},
      {"27,45", "", false, "\x1b\x05"},     // fields are fixed: "27," and "5"
      {" 27,  7", "", false, "\x1b\x07"},
      {"999,027,052", "", false, ""},
      {"027,067,NNN", "066", false, "\x1b" "CB"},
      {"027,067,nnn", "7", false, "\x1b" "C\x07"},
      {"027,NnN", "", false, std::string("\x1b\0", 2)},
      {"027,067,NNN", "066", true, "\x1b" "C66"},
      {"NNN", "007", true, "7"},
      {"abc,012", "", false, std::string("\0\x0c", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.macro));
    EXPECT_EQ(tarvex::MacroBytes(c.macro, c.parameter, c.numeric), c.bytes);
  }
}

TEST(Macros, AValueOutsideAByteEndsTheCommandAfterTheBytesBeforeIt) {
  Harness h;
  h.Start();
  try {
    tarvex::SendMacro(h.p, "027,999,064", "");
    ADD_FAILURE() << "no failure";
  } catch (const console::Failure& f) {
    EXPECT_EQ(f.number(), console::failure::kRangeError);
  }
  // The byte for 027 went out before 999 failed, and 064 after it was not sent.
  EXPECT_EQ(h.Printed(), "\x1b");
  EXPECT_THROW(tarvex::SendMacro(h.p, "NNN", "300"), console::Failure);
  EXPECT_THROW(tarvex::SendMacro(h.p, "-01", ""), console::Failure);
}

TEST(Macros, TheStartMacroGoesOutOnce) {
  Harness h("START= 027,064\r\n");
  h.Start();
  tarvex::SendStartMacroOnce(h.p);
  tarvex::SendStartMacroOnce(h.p);
  EXPECT_EQ(h.Printed(), "\x1b@");
  Harness empty;
  empty.Start();
  tarvex::SendStartMacroOnce(empty.p);
  // Without a macro the flag is set all the same.
  EXPECT_TRUE(empty.printerState.startMacroSent);
  EXPECT_EQ(empty.Printed(), "");
}

TEST(EffectCodes, InsertingACodeKeepsTheColumn) {
  std::string line = "axb";
  int pos = tarvex::InsertEffectCode(line, 2, 5, "");
  EXPECT_EQ(line, std::string("a\x14\x05\x14xb"));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(tarvex::PositionToColumn(line, pos), 2);
  // The line is now 6 bytes long, so position 7 is just past its end; the code with its payload
  // adds 10 bytes and the cursor lands on 17.
  pos = tarvex::InsertEffectCode(line, 7, 24, "027,045");
  EXPECT_EQ(line, std::string("a\x14\x05\x14xb\x14\x18") + "027,045\x14");
  EXPECT_EQ(pos, static_cast<int>(line.size()) + 1);
}

}  // namespace
}  // namespace tarvex_test
