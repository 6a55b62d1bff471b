// VARN.CFG: the three kinds of line, every key with its limits, the ruler, the port and the failures.
#include <gtest/gtest.h>

#include <functional>

#include "console/pure/failure.h"
#include "tarvex/core/config.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::Settings;

// Feeds configuration text to the program and compares the settings it leaves. The first tests
// hand single lines to ApplyConfigurationLine or number texts to ReadConfigNumber; the later ones
// give the Harness the bytes of a whole file, which Start then reads, so that line ends, the end
// byte and failures count too. Expected rulers come from Ruler, which counts columns from 1 and
// needs right greater than left: Ruler(5, 70, {10, 20}) is 4 blanks, a corner at column 5, 64
// dashes and a corner at 70, with tab marks then written over columns 10 and 20.
std::string Ruler(int left, int right, std::initializer_list<int> tabs = {}) {
  std::string r(static_cast<size_t>(left - 1), ' ');
  r += '\xc0';
  r += std::string(static_cast<size_t>(right - left - 1), '\xc4');
  r += '\xd9';
  for (int t : tabs) r[static_cast<size_t>(t - 1)] = '\xc5';
  return r;
}

// The check sees the settings after the last of its lines, on top of the defaults, since every
// case gets a new Harness.
struct LineCase {
  std::string_view lines;  // applied in order, separated by "|"
  std::function<void(const Settings&)> check;
};

TEST(Configuration, LinesChangeTheSettingsTheyName) {
  const LineCase cases[] = {
      {"FSIZE= 50", [](const Settings& s) { EXPECT_EQ(s.capacity, 100); }},
      {"FSIZE= 2500", [](const Settings& s) { EXPECT_EQ(s.capacity, 2500); }},
      {"FSIZE=1000", [](const Settings& s) { EXPECT_EQ(s.capacity, 100); }},  // value read from "000"
      {"FSIZE= 12.6", [](const Settings& s) { EXPECT_EQ(s.capacity, 100); }},
      {"FSIZE= 150.5x", [](const Settings& s) { EXPECT_EQ(s.capacity, 151); }},
      {"FSIZE = 500", [](const Settings& s) { EXPECT_EQ(s.capacity, 1000); }},  // key "FSIZE " is no key
      {"fsize= 500", [](const Settings& s) { EXPECT_EQ(s.capacity, 1000); }},
      {"NOBEP= 0", [](const Settings& s) { EXPECT_TRUE(s.noBeep); }},
      {"NOBEP", [](const Settings& s) { EXPECT_TRUE(s.noBeep); }},
      {"HPGLN=", [](const Settings& s) { EXPECT_TRUE(s.numericParameter); }},
      {"INSRT= no", [](const Settings& s) { EXPECT_TRUE(s.insertMode); }},
      {"START= 027,064", [](const Settings& s) { EXPECT_EQ(s.startMacro, "027,064"); }},
      {"RITMG= 60", [](const Settings& s) { EXPECT_EQ(s.rightMargin, 60); }},
      {"LEFMG= 10|RITMG= 5", [](const Settings& s) { EXPECT_EQ(s.rightMargin, 78); }},
      {"LEFMG= 80", [](const Settings& s) {
         EXPECT_EQ(s.leftMargin, 75);
         EXPECT_EQ(s.rightMargin, 78);
       }},
      {"RITMG= 40|LEFMG= 50", [](const Settings& s) {
         EXPECT_EQ(s.leftMargin, 50);
         // The earlier 40 would lie left of the new left margin 50, so the right margin falls back
         // to 78.
         EXPECT_EQ(s.rightMargin, 78);
       }},
      {"LEFMG= -4", [](const Settings& s) { EXPECT_EQ(s.leftMargin, 1); }},
      {"LEFMG= 5|RITMG= 70", [](const Settings& s) { EXPECT_EQ(s.ruler, Ruler(1, 78)); }},  // no TBPOS
      {"LEFMG= 5|RITMG= 70|TBPOS= 010,020,005,070,abc", [](const Settings& s) {
         // Tabs must lie between the margins: 005 and 070 are the margins themselves and abc is no
         // number, which leaves 10 and 20.
         EXPECT_EQ(s.ruler, Ruler(5, 70, {10, 20}));
       }},
      {"RITMG= 120|TBPOS= 010,100", [](const Settings& s) {
         EXPECT_EQ(s.ruler.size(), 120u);
         EXPECT_EQ(s.ruler, Ruler(1, 120, {10, 100}));
       }},
      {"TBPOS= 9", [](const Settings& s) { EXPECT_EQ(s.ruler, Ruler(1, 78, {9})); }},
      {"TOPMG= 0", [](const Settings& s) { EXPECT_EQ(s.topMargin, 0); }},
      {"TOPMG= 25", [](const Settings& s) { EXPECT_EQ(s.topMargin, 20); }},
      {"TOPMG= 12", [](const Settings& s) { EXPECT_EQ(s.topMargin, 12); }},
      {"NOLIN= 0", [](const Settings& s) { EXPECT_EQ(s.linesPerPage, 1); }},
      {"NOLIN= 66", [](const Settings& s) { EXPECT_EQ(s.linesPerPage, 66); }},
      {"SMODE= 1", [](const Settings& s) { EXPECT_EQ(s.startMode, 1); }},
      {"SMODE= 4", [](const Settings& s) { EXPECT_EQ(s.startMode, 3); }},
      {"SMODE= 0|SMODE= 2", [](const Settings& s) { EXPECT_EQ(s.startMode, 2); }},
      {"COL01= 14|COL08= 5", [](const Settings& s) {
         EXPECT_EQ(s.colourSlots[0], 14);
         EXPECT_EQ(s.colourSlots[7], 5);
       }},
      {"COL09= 5|COL00= 5", [](const Settings& s) {
         EXPECT_EQ(s.colourSlots, (std::array<int, 8>{7, 0, 1, 12, 2, 14, 8, 3}));
       }},
      {"BLDON= 027,069|BLDOF= 027,070", [](const Settings& s) {
         // The index is one less than the code byte in a text: BLDON is byte 5 there and index 4
         // here.
         EXPECT_EQ(s.effectOn[4], "027,069");
         EXPECT_EQ(s.effectOff[4], "027,070");
       }},
      {"SUBON= 1|SUBON= 027,083,001", [](const Settings& s) { EXPECT_EQ(s.effectOn[10], "027,083,001"); }},
      {"NLQXX= 027", [](const Settings& s) { EXPECT_EQ(s.effectOn[0], ""); }},
      {"LFEED= 010", [](const Settings& s) { EXPECT_EQ(s.controls[0], "010"); }},
      {"LFE= 010", [](const Settings& s) { EXPECT_EQ(s.controls[0], "0"); }},
      {"PGLEN= 027,067,NNN", [](const Settings& s) { EXPECT_EQ(s.controls[5], "027,067,NNN"); }},
      {"RESET= 027,064", [](const Settings& s) { EXPECT_EQ(s.controls[6], "027,064"); }},
      {"FFE", [](const Settings& s) { EXPECT_EQ(s.controls[1], ""); }},
      {"; a comment|", [](const Settings& s) { EXPECT_EQ(s.capacity, 1000); }},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.lines));
    Harness h;
    std::string_view rest = c.lines;
    // A piece is applied before the test for the end, so the last one counts, and a closing "|"
    // adds an empty line. The break must come before remove_prefix: npos + 1 wraps to 0, which
    // would apply the same line for ever.
    while (true) {
      size_t bar = rest.find('|');
      tarvex::ApplyConfigurationLine(h.p, rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    c.check(h.settings);
  }
}

// Reading stops where the number cannot go on, so "42abc" is 42 and "1e", an exponent without
// digits, is 1. Text without a number gives 0, and 2.5 is rounded up to 3.
TEST(Configuration, NumbersAreReadLikeTheFileWritesThem) {
  struct Case {
    std::string_view text;
    int value;
  } cases[] = {{"", 0}, {"   ", 0}, {"abc", 0}, {" 42", 42}, {"42abc", 42}, {"-7", -7}, {"+7", 7},
               {"2.5", 3}, {"1e2", 100}, {"1e", 1}, {"32767", 32767}, {"-32768", -32768}, {".", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(tarvex::ReadConfigNumber(c.text), c.value);
  }
  // The result must fit 16 signed bits, -32768 to 32767; the first two values are one past either
  // end.
  for (std::string_view beyond : {"32768", "-32769", "1e9", "99999999999999999999999"}) {
    SCOPED_TRACE(std::string(beyond));
    try {
      tarvex::ReadConfigNumber(beyond);
      ADD_FAILURE() << "no failure";
    } catch (const console::Failure& f) {
      EXPECT_EQ(f.number(), console::failure::kRangeError);
    }
  }
}

TEST(Configuration, StartLineMarksTheMacroAsNotSent) {
  Harness h;
  // Set beforehand, so that the check shows the line itself clearing the flag.
  h.printerState.startMacroSent = true;
  tarvex::ApplyConfigurationLine(h.p, "START= 027,064");
  EXPECT_FALSE(h.printerState.startMacroSent);
}

TEST(Configuration, PortLineSelectsAnotherParallelPortOnly) {
  Harness h;
  h.printer.Open("LPT1:");
  tarvex::ApplyConfigurationLine(h.p, "OPORT= COM1");
  EXPECT_EQ(h.printer.port(), 1);
  tarvex::ApplyConfigurationLine(h.p, "OPORT= LPT2");
  EXPECT_EQ(h.printer.port(), 2);
  EXPECT_THROW(tarvex::ApplyConfigurationLine(h.p, "OPORT= LPT7"), console::Failure);
  EXPECT_EQ(h.printer.port(), 2);
}

TEST(Configuration, AFailureEndsTheReadingAndKeepsWhatWasRead) {
  Harness h("RITMG= 60\r\nFSIZE= 40000\r\nLEFMG= 5\r\n");
  h.Start("Esc Space");
  EXPECT_EQ(h.settings.rightMargin, 60);
  // 40000 is above 32767, so reading the number fails and the default capacity stays.
  EXPECT_EQ(h.settings.capacity, 1000);
  EXPECT_EQ(h.settings.leftMargin, 1);  // after the failure nothing more is read
  EXPECT_EQ(h.con.tones.size(), 1u);
  EXPECT_EQ(h.modes.mode, tarvex::kScreenMode);
}

TEST(Configuration, AnEmptyFileIsAFailure) {
  // The second file has bytes, but byte 26 comes first and ends it, so it counts as empty too.
  for (std::string_view bytes : {std::string_view(""), std::string_view("\x1a" "SMODE= 2\r\n")}) {
    Harness h(bytes);
    h.Start("");
    EXPECT_EQ(h.Text(19, 24, 30), "Error trying to read VARN.CFG ");
  }
}

TEST(Configuration, LinesEndAtCrLfOrLfAndTheFileAtByte26) {
  Harness h("SMODE= 2\nLEFMG= 4\r\nRITMG= 50\x1aTOPMG= 3\r\n");
  h.Start();
  EXPECT_EQ(h.settings.startMode, 2);
  EXPECT_EQ(h.settings.leftMargin, 4);
  EXPECT_EQ(h.settings.rightMargin, 50);
  // TOPMG stands after byte 26 and is not read, so the default 6 remains.
  EXPECT_EQ(h.settings.topMargin, 6);
  EXPECT_TRUE(h.con.tones.empty());
}

TEST(Configuration, ColoursTheScreenCannotShowAreReplacedWhenUsed) {
  Harness h("COL01= 200\r\nCOL02= -3\r\nCOL03= 17\r\nCOL04= 12\r\n");
  h.Start();
  // 200 modulo 32 is 8, below 16, so it shows as colour 8 without blinking; the background -3
  // becomes 5 modulo 8.
  EXPECT_EQ(h.Attr(24, 2), console::MakeAttr(200 % 32 & 15, 5, (200 % 32) >= 16));
  EXPECT_EQ(h.Attr(1, 1), console::MakeAttr(1, 4, true));  // 17 blinks
}

TEST(Configuration, NamesAreResolvedCaseInsensitively) {
  Harness h(kNoConfig);
  h.dir.Write("varn.cfg", "SMODE= 2\r\n");
  h.Start();
  EXPECT_EQ(h.settings.startMode, 2);
  EXPECT_TRUE(h.con.tones.empty());
}

}  // namespace
}  // namespace tarvex_test
