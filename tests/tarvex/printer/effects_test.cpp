// Effects from the Fonts menu and named macros from VARN.MAC.
#include <gtest/gtest.h>

#include "console/pure/headless.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/printer/effects.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

std::string Code(int byte, std::string_view payload = "") {
  return std::string(1, kEffectMarker) + static_cast<char>(byte) + std::string(payload) + kEffectMarker;
}

TEST(Effects, OnAndOffCodesOfEveryEffect) {
  const int on[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const int off[] = {12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23};
  for (int effect = 1; effect <= 11; ++effect) {
    EXPECT_EQ(tarvex::EffectOnCode(effect), on[effect - 1]);
    EXPECT_EQ(tarvex::EffectOffCode(effect), off[effect - 1]);
  }
}

TEST(Effects, LineModeSendsAtOnceAndLeavesTheText) {
  Harness h("SMODE= 1\r\nITLON= 027,052\r\nITLOF= 027,053\r\n");
  h.Start();
  h.Type("ab");
  h.Run("Esc F I O");
  h.Run("Esc F I F");
  EXPECT_EQ(h.Printed(), "\x1b" "4\x1b" "5");
  EXPECT_EQ(h.doc.lines[7], "ab");
}

TEST(Effects, TheStartMacroGoesOutBeforeTheFirstEffectSentAtOnce) {
  Harness h("SMODE= 1\r\nSTART= 027,064\r\nBLDON= 027,069\r\nNLQON= 999\r\n");
  h.Start();
  h.Run("Esc F N O");  // a function the printer lacks sends nothing, not even the START macro
  EXPECT_EQ(h.Printed(), "");
  h.Run("Esc F B O");
  h.Type("bold");
  h.Run("Enter");
  // A reset sent after the bold would have lost it: START comes first.
  EXPECT_EQ(h.Printed(), "\x1b@\x1b" "Ebold\r\n");
}

TEST(Effects, ScreenModeEmbedsThreeCharactersAndKeepsTheColumn) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Type("axb");
  h.Run("Left Left Esc F B O");
  EXPECT_EQ(h.doc.lines[1], "a" + Code(5) + "xb");
  EXPECT_EQ(h.cursor.cursorCol, 2);
  EXPECT_EQ(h.con.screen().cursorCol, 3);
  EXPECT_EQ(h.Text(4, 2, 3), "axb");
  EXPECT_EQ(h.Printed(), "");
  h.Run("Esc F s F");  // superscript off: code 22
  EXPECT_EQ(h.doc.lines[1], "a" + Code(5) + Code(22) + "xb");
}

constexpr std::string_view kLibrary =
    "ABC= 027,064\r\nAB= 027,045,001\r\nlower= 027,069\r\nWIDE= 014\r\nBAD= 027,999\r\n";

TEST(NamedMacro, ThePrefixMatchOfTheUpperCasedName) {
  struct Case {
    std::string_view typed;
    std::string sent;
  } cases[] = {
      // AB matches "ABC= 027,064" first; its macro starts at character 5, " 027,064": fields " 02" and ",06".
      {"ab", std::string("\x02\x00", 2)},
      {"abc", "\x1b@"},
      {"wide", "\x0e"},
      {"lower", ""},      // the name is upper-cased, so a lower-case library name never matches
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    Harness h("SMODE= 1\r\n");
    h.dir.Write("VARN.MAC", kLibrary);
    h.Start();
    h.con.Text(c.typed);
    h.con.Keys("Enter");
    EXPECT_TRUE(tarvex::NamedMacroCommand(h.p));
    EXPECT_EQ(h.Printed(), c.sent);
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
}

TEST(NamedMacro, ScreenModeStoresAMacroCode) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("VARN.MAC", kLibrary);
  h.Start();
  h.con.Keys("W I D E Enter");
  tarvex::NamedMacroCommand(h.p);
  EXPECT_EQ(h.doc.lines[1], Code(24, "014"));
  EXPECT_EQ(h.Printed(), "");
}

TEST(NamedMacro, FailuresShowTheLibraryMessage) {
  Harness missing("SMODE= 3\r\n");
  missing.Start();
  missing.con.Keys("A B Enter");
  EXPECT_THROW(tarvex::NamedMacroCommand(missing.p), console::ScriptEnd);
  EXPECT_EQ(missing.Text(19, 24, 30), "Error trying to read VARN.MAC ");
  EXPECT_EQ(missing.doc.lines[1], "");

  Harness bad("SMODE= 1\r\n");
  bad.dir.Write("VARN.MAC", kLibrary);
  bad.Start();
  bad.con.Keys("B A D Enter");
  EXPECT_THROW(tarvex::NamedMacroCommand(bad.p), console::ScriptEnd);
  EXPECT_EQ(bad.Text(19, 24, 30), "Error trying to read VARN.MAC ");
  EXPECT_EQ(bad.Printed(), "\x1b");  // what came before the bad field went out
}

// A marker byte in a library macro would end the stored code early and show the rest as text; such a
// macro is refused in every mode, before anything is stored or sent.
TEST(NamedMacro, AMacroWithAMarkerByteIsRefused) {
  for (const char* mode : {"SMODE= 3\r\n", "SMODE= 1\r\n"}) {
    SCOPED_TRACE(mode);
    Harness h(mode);
    h.dir.Write("VARN.MAC", "A= 027\x14X\r\n");
    h.Start();
    h.con.Keys("A Enter");
    EXPECT_THROW(tarvex::NamedMacroCommand(h.p), console::ScriptEnd);
    EXPECT_EQ(h.Text(19, 24, 30), "Error trying to read VARN.MAC ");
    EXPECT_EQ(h.doc.lines[1], "");
    EXPECT_EQ(h.Printed(), "");
  }
}

TEST(NamedMacro, EscAndAnEmptyName) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.con.Keys("x Esc");
  EXPECT_FALSE(tarvex::NamedMacroCommand(h.p));
  h.con.Keys("Enter");
  EXPECT_TRUE(tarvex::NamedMacroCommand(h.p));  // nothing read, no message
  EXPECT_TRUE(h.con.tones.empty());
}

}  // namespace
}  // namespace tarvex_test
