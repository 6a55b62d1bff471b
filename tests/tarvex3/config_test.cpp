/*
 * Checks how a configuration text changes the front end's settings and colour table, first from
 * bytes in memory and then from a file on disk. The format rules live in one table of cases: the
 * parser runs on fresh defaults, a small function makes the expected edit on a second set, and the
 * two must match in full. The file tests leave the format alone and cover what the file adds: how
 * names are found, which number comes back, and that a failed open changes nothing. Settings and
 * colours are filled with defaults first, because a configuration only alters what it names.
 */
#include "tarvex3/config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "console/platform/files.h"
#include "tarvex3/settings.h"
#include "tests/support/temp_dir.h"

namespace tarvex3 {
namespace {

using namespace std::string_literals;

// Bytes with the control characters shown, for failure messages.
std::string Escaped(const std::string& bytes) {
  std::string s;
  // Unsigned, so that a byte such as 0xE9 stays 233. As a signed char it would be negative, and
  // the shift below would index in front of the digit table.
  for (unsigned char c : bytes) {
    // CR and LF are picked out before the general test for control characters, which would
    // otherwise show them as <0D> and <0A>.
    if (c == '\r') {
      s += "<CR>";
    } else if (c == '\n') {
      s += "<LF>";
    } else if (c < 0x20 || c >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      s += "<";
      // High half first, then low half: Ctrl-Z, 0x1A, gives 1 and 10 and so appears as <1A>.
      s += kHex[c >> 4];
      s += kHex[c & 15];
      s += ">";
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

std::string Describe(const FrontEndSettings& s) {
  return "right " + std::to_string(s.rightMargin) + " left " + std::to_string(s.leftMargin) + " top " +
         std::to_string(s.topMargin) + " lines " + std::to_string(s.linesPerPage) + " smode " +
         std::to_string(s.startMode) + " autosave " + std::to_string(s.autoSave) + "/" +
         std::to_string(s.autoSaveValue) + " hpgln " + std::to_string(s.numericParameter) + " nobep " +
         std::to_string(s.noBeep) + " insrt " + std::to_string(s.insertMode) + " wwrap " +
         std::to_string(s.wordWrap) + " indnt " + std::to_string(s.autoIndent) + " effex " +
         std::to_string(s.effectsOption) + " justy " + std::to_string(s.justification);
}

std::string Describe(const ColourTable& c) {
  std::string s;
  // The numbers carry no names, so a mismatch is read by position: normal pair, three menu groups
  // of text, background and hot letter, then the spare, help and error pairs. The defaults begin
  // "7 0 1 4 15 2 4 15". The braced list compiles only while all these members share one type.
  for (int n : {c.normalFg, c.normalBg, c.mainMenuColours.fg, c.mainMenuColours.bg, c.mainMenuColours.hotFg,
                c.subMenuColours.fg, c.subMenuColours.bg, c.subMenuColours.hotFg, c.innerMenuColours.fg,
                c.innerMenuColours.bg, c.innerMenuColours.hotFg, c.spareFg, c.spareBg, c.helpFg, c.helpBg,
                c.errorFg, c.errorBg}) {
    s += std::to_string(n) + " ";
  }
  return s;
}

// A complete starting state. Tests make a new one for each run, so nothing set by an earlier
// configuration carries over into the next.
struct Defaults {
  FrontEndSettings settings;
  ColourTable colours;
  Defaults() {
    SetDefaultSettings(settings);
    SetDefaultColours(colours);
  }
};

// The defaults are written out here a second time on purpose. The other tests take their starting
// point from the same two functions as the code under test, so a wrong default would be on both
// sides of their comparisons and go unnoticed.
TEST(FrontEndDefaults, EverySettingAndColour) {
  const Defaults d;
  // Designated initializers must follow the order of declaration, which is why autoSave comes
  // last, away from its value.
  const FrontEndSettings settings = {.rightMargin = 78,
                                     .leftMargin = 1,
                                     .topMargin = 6,
                                     .linesPerPage = 54,
                                     .startMode = 0,
                                     .autoSaveValue = 0,
                                     .numericParameter = false,
                                     .noBeep = false,
                                     .insertMode = false,
                                     .wordWrap = false,
                                     .autoIndent = false,
                                     .effectsOption = false,
                                     .justification = false,
                                     .autoSave = false};
  // The menu groups are given by position: text, background, hot letter.
  const ColourTable colours = {.normalFg = 7,
                               .normalBg = 0,
                               .mainMenuColours = {1, 4, 15},
                               .subMenuColours = {2, 4, 15},
                               .innerMenuColours = {0, 3, 15},
                               .spareFg = 0,
                               .spareBg = 7,
                               .helpFg = 0,
                               .helpBg = 7,
                               .errorFg = 0,
                               .errorBg = 7};
  // The text comparison comes first because its failure message shows the values; the == after it
  // also covers a member that Describe might leave out.
  EXPECT_EQ(Describe(d.settings), Describe(settings));
  EXPECT_TRUE(d.settings == settings);
  EXPECT_EQ(Describe(d.colours), Describe(colours));
  EXPECT_TRUE(d.colours == colours);
}

// From the defaults, what a case's configuration changes.
using S = FrontEndSettings;
using C = ColourTable;
using Change = void (*)(S& s, C& c);

struct Case {
  const char* name;
  // A std::string and not a C string, because one row holds NUL bytes, which would cut it short.
  // In that row the NUL after the 3 spoils the TOPMG number, while the one after NOLIN is merely
  // column 6 and the 60 still counts.
  std::string bytes;
  // Edits a set of defaults into the expected result. Whatever it does not mention is therefore
  // expected to keep its default, so a row also catches a line that changes too much.
  Change change;
};

// For rows whose text must end at the defaults, either because it is ignored or because, as with
// the empty SMODE, a later line brings back the default 0.
constexpr Change kNothing = [](S&, C&) {};

// A line is a five-letter key, two characters of any kind, and the value from column 8. So "RITMG
// 70" with one blank loses its 7 to column 7 and sets 0. Slashes before the value are skipped and
// one after it starts a comment; at most seven characters count, so 00000012 is read as 0000001,
// which is 1. Length matters for an empty value: SMODE with two blanks sets 0, but with one blank
// or none the line is ignored, whereas a flag such as NOBEP works even alone.
const Case kCases[] = {
    // Every key.
    {"RITMG", "RITMG  70\r\n", [](S& s, C&) { s.rightMargin = 70; }},
    {"LEFMG", "LEFMG  10\r\n", [](S& s, C&) { s.leftMargin = 10; }},
    {"TOPMG", "TOPMG  3\r\n", [](S& s, C&) { s.topMargin = 3; }},
    {"NOLIN", "NOLIN  60\r\n", [](S& s, C&) { s.linesPerPage = 60; }},
    {"ABACK sets the option and the value", "ABACK  5\r\n", [](S& s, C&) { s.autoSave = true; s.autoSaveValue = 5; }},
    {"ABACK with an empty value", "ABACK  \r\n", [](S& s, C&) { s.autoSave = true; }},
    {"SMODE", "SMODE  2\r\n", [](S& s, C&) { s.startMode = 2; }},
    {"HPGLN", "HPGLN  \r\n", [](S& s, C&) { s.numericParameter = true; }},
    {"NOBEP", "NOBEP  \r\n", [](S& s, C&) { s.noBeep = true; }},
    {"INSRT", "INSRT  \r\n", [](S& s, C&) { s.insertMode = true; }},
    {"WWRAP", "WWRAP  \r\n", [](S& s, C&) { s.wordWrap = true; }},
    {"INDNT", "INDNT  \r\n", [](S& s, C&) { s.autoIndent = true; }},
    {"EFFEX", "EFFEX  \r\n", [](S& s, C&) { s.effectsOption = true; }},
    {"JUSTY", "JUSTY  \r\n", [](S& s, C&) { s.justification = true; }},
    {"every colour key, hot letters untouched",
     "COL01  8\r\nCOL02  9\r\nCOL03  10\r\nCOL04  11\r\nCOL05  12\r\nCOL06  13\r\nCOL07  14\r\nCOL08  15\r\n"
     "COL09  1\r\nCOL10  2\r\nCOL11  3\r\nCOL12  4\r\nCOL13  5\r\nCOL14  6\r\n",
     [](S&, C& c) {
       c = {.normalFg = 8,
            .normalBg = 9,
            .mainMenuColours = {10, 11, 15},
            .subMenuColours = {12, 13, 15},
            .innerMenuColours = {14, 15, 15},
            .spareFg = 1,
            .spareBg = 2,
            .helpFg = 3,
            .helpBg = 4,
            .errorFg = 5,
            .errorBg = 6};
     }},
    {"col03 in lower case", "col03  14\r\n", [](S&, C& c) { c.mainMenuColours.fg = 14; }},
    {"mixed case key", "Nolin  66\r\n", [](S& s, C&) { s.linesPerPage = 66; }},
    {"columns 6-7 are any two characters", "RITMG= 70\r\nTOPMG::4\r\n",
     [](S& s, C&) { s.rightMargin = 70; s.topMargin = 4; }},
    {"one blank only: column 7 swallows the first digit", "RITMG 70\r\n", [](S& s, C&) { s.rightMargin = 0; }},
    {"key not in column 1", " RITMG  70\r\n", kNothing},

    // Margins: the reset looks at the number as written, when LEFMG is read.
    {"RITMG 40 then LEFMG 45", "RITMG  40\r\nLEFMG  45\r\n", [](S& s, C&) { s.rightMargin = 78; s.leftMargin = 45; }},
    {"LEFMG 50 then RITMG 40", "LEFMG  50\r\nRITMG  40\r\n", [](S& s, C&) { s.rightMargin = 40; s.leftMargin = 50; }},
    {"LEFMG equal to RITMG resets", "RITMG  40\r\nLEFMG  40\r\n",
     [](S& s, C&) { s.rightMargin = 78; s.leftMargin = 40; }},
    {"LEFMG left of RITMG keeps it", "RITMG  40\r\nLEFMG  39\r\n",
     [](S& s, C&) { s.rightMargin = 40; s.leftMargin = 39; }},
    {"LEFMG 0", "LEFMG  0\r\n", [](S& s, C&) { s.leftMargin = 1; }},
    {"LEFMG 99", "RITMG  90\r\nLEFMG  99\r\n", [](S& s, C&) { s.rightMargin = 78; s.leftMargin = 75; }},
    {"LEFMG compared before clamping", "RITMG  76\r\nLEFMG  80\r\n",
     [](S& s, C&) { s.rightMargin = 78; s.leftMargin = 75; }},

    // The value field.
    {"comment after the value", "NOLIN  66 / eleven-inch paper\r\n", [](S& s, C&) { s.linesPerPage = 66; }},
    {"leading slash skipped", "RITMG  / 70\r\n", [](S& s, C&) { s.rightMargin = 70; }},
    {"leading slashes skipped, comment right after", "RITMG  ///70/x\r\n", [](S& s, C&) { s.rightMargin = 70; }},
    {"value cut to seven characters", "TOPMG  00000012\r\n", [](S& s, C&) { s.topMargin = 1; }},
    {"blanks anywhere skipped", "TOPMG   1 2 \r\n", [](S& s, C&) { s.topMargin = 12; }},
    {"leading minus skipped", "TOPMG  -5\r\n", [](S& s, C&) { s.topMargin = 5; }},
    {"leading plus skipped", "TOPMG  + 5\r\n", [](S& s, C&) { s.topMargin = 5; }},
    {"empty SMODE gives 0", "SMODE  2\r\nSMODE  \r\n", kNothing},
    {"SMODE of blanks and a comment gives 0", "SMODE  2\r\nSMODE     / none\r\n", kNothing},
    {"NOBEP with 0 still switches the beep off", "NOBEP  0\r\n", [](S& s, C&) { s.noBeep = true; }},
    {"a flag cannot be switched off", "WWRAP  \r\nWWRAP  OFF\r\n", [](S& s, C&) { s.wordWrap = true; }},
    {"the last line of a key wins", "TOPMG  3\r\nTOPMG  4\r\n", [](S& s, C&) { s.topMargin = 4; }},
    {"80th character of the field is read", "RITMG  " + std::string(79, '/') + "70\r\n",
     [](S& s, C&) { s.rightMargin = 7; }},
    {"81st character of the field is dropped", "RITMG  " + std::string(80, '/') + "70\r\n",
     [](S& s, C&) { s.rightMargin = 0; }},
    {"beyond 80 characters is no next entry", "NOLIN  60 / " + std::string(75, 'x') + "NOBEP  \r\nTOPMG  3\r\n",
     [](S& s, C&) { s.linesPerPage = 60; s.topMargin = 3; }},

    // Numbers and colours out of range or malformed: the line changes nothing.
    {"65535 is a number", "RITMG  65535\r\n", [](S& s, C&) { s.rightMargin = 65535; }},
    {"65536 is too big", "RITMG  65536\r\n", kNothing},
    {"seven digits too big", "RITMG  1234567890\r\n", kNothing},
    {"15 is a colour", "COL14  15\r\n", [](S&, C& c) { c.errorBg = 15; }},
    {"16 is no colour", "COL01  16\r\n", kNothing},
    {"letter inside a number", "TOPMG  1x\r\n", kNothing},
    {"letters only", "NOLIN  sixty\r\n", kNothing},
    {"two signs", "TOPMG  +-5\r\n", kNothing},
    {"sign after a digit", "TOPMG  5-\r\n", kNothing},
    {"bad LEFMG: no reset, no margin", "RITMG  40\r\nLEFMG  4O\r\n", [](S& s, C&) { s.rightMargin = 40; }},
    {"LEFMG too big: no reset, no margin", "RITMG  40\r\nLEFMG  70000\r\n", [](S& s, C&) { s.rightMargin = 40; }},
    {"bad ABACK leaves the option off", "ABACK  on\r\n", kNothing},
    {"bad colour keeps the earlier one", "COL05  9\r\nCOL05  99\r\n", [](S&, C& c) { c.subMenuColours.fg = 9; }},

    // Keys of the other program and unknown keys.
    {"OPORT ignored", "OPORT  LPT2\r\n", kNothing},
    {"other keys ignored", "TBPOS  010 020 030\r\nFSIZE  2000\r\nBLDON  027 069\r\nNLQON  027 120 001\r\n",
     kNothing},
    {"COL00 and COL15 are no keys", "COL00  3\r\nCOL15  3\r\n", kNothing},
    {"capitals only for a-z", "\xE9OL01  3\r\nCOL\xB0" "1  3\r\n", kNothing},
    {"shared file: both programs' keys", "FSIZE  2000\r\nRITMG  60\r\nOPORT  LPT1\r\nNOBEP\r\nTBPOS  010\r\n",
     [](S& s, C&) { s.rightMargin = 60; s.noBeep = true; }},

    // Line ends and the end of the file.
    {"last line without CR LF", "TOPMG  3\r\nNOLIN  60", [](S& s, C&) { s.topMargin = 3; s.linesPerPage = 60; }},
    {"LF-only lines", "RITMG  70\nLEFMG  10\nnobep\nTOPMG  3\n",
     [](S& s, C&) { s.rightMargin = 70; s.leftMargin = 10; s.noBeep = true; s.topMargin = 3; }},
    {"LF and CR LF mixed", "RITMG  70\nLEFMG  10\r\nTOPMG  3\n",
     [](S& s, C&) { s.rightMargin = 70; s.leftMargin = 10; s.topMargin = 3; }},
    {"lone CR ends a line too", "RITMG  70\rLEFMG  10\r", [](S& s, C&) { s.rightMargin = 70; s.leftMargin = 10; }},
    {"empty lines", "\r\n\r\n\nTOPMG  3\r\n\r\n", [](S& s, C&) { s.topMargin = 3; }},
    {"Ctrl-Z after the last line", "TOPMG  3\r\n\x1A", [](S& s, C&) { s.topMargin = 3; }},
    {"Ctrl-Z ends the file", "TOPMG  3\r\n\x1ANOLIN  60\r\n", [](S& s, C&) { s.topMargin = 3; }},
    {"Ctrl-Z inside a value ends its line and the file", "TOPMG  3\x1A" "4\r\nNOLIN  60\r\n",
     [](S& s, C&) { s.topMargin = 3; }},
    {"Ctrl-Z inside a key", "NOLIN  60\r\nRIT\x1AMG  70\r\n", [](S& s, C&) { s.linesPerPage = 60; }},
    {"NUL bytes are characters", "TOPMG  3\0\r\nNOLIN\0 60\r\n"s, [](S& s, C&) { s.linesPerPage = 60; }},

    // Lines shorter than seven characters are lines of their own.
    {"flag alone, CR LF", "NOBEP\r\nRITMG  70\r\n", [](S& s, C&) { s.noBeep = true; s.rightMargin = 70; }},
    {"flag alone, lower case, LF", "nobep\nRITMG  70\n", [](S& s, C&) { s.noBeep = true; s.rightMargin = 70; }},
    {"flag and one blank", "NOBEP \r\nRITMG  70\r\n", [](S& s, C&) { s.noBeep = true; s.rightMargin = 70; }},
    {"flag alone at the end of the file", "TOPMG  3\r\nJUSTY",
     [](S& s, C&) { s.topMargin = 3; s.justification = true; }},
    {"number key alone is ignored, next line kept", "RITMG\r\nTOPMG  3\r\n", [](S& s, C&) { s.topMargin = 3; }},
    {"number key and blank is ignored", "SMODE \r\nSMODE  2\r\n", [](S& s, C&) { s.startMode = 2; }},
    {"colour key alone is ignored", "COL01\r\nCOL02  3\r\n", [](S&, C& c) { c.normalBg = 3; }},
    {"part of a key", "NOB\r\nWWRAP  \r\n", [](S& s, C&) { s.wordWrap = true; }},
};

TEST(ApplyFrontEndConfig, Table) {
  // The checks in the loop are EXPECTs, so a failing row does not keep the later ones from
  // running.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << Escaped(c.bytes));
    Defaults actual;
    Defaults expected;
    c.change(expected.settings, expected.colours);
    // Lines take effect in order, which the margin rows depend on. With RITMG 76 and then LEFMG
    // 80, 80 is not left of 76, so the right margin goes back to 78, and only then is the left one
    // limited to 75. In the other order, LEFMG 50 and then RITMG 40, nothing is compared when
    // RITMG is read, and the left margin stays beyond the right.
    ApplyFrontEndConfig(c.bytes, actual.settings, actual.colours);
    EXPECT_EQ(Describe(actual.settings), Describe(expected.settings));
    EXPECT_TRUE(actual.settings == expected.settings);
    EXPECT_EQ(Describe(actual.colours), Describe(expected.colours));
    EXPECT_TRUE(actual.colours == expected.colours);
  }
}

// Settings that differ from the defaults everywhere, to show a failed open touches none of them.
Defaults Altered() {
  Defaults d;
  // The values are chosen with care: 9 is a valid colour that no default uses, and LEFMG 5 lies
  // left of RITMG 70. A left margin of 70 or more would put the right one back to its default 78.
  // Only the hot letter colours stay as they were, since no key sets them.
  ApplyFrontEndConfig(
      "RITMG  70\r\nLEFMG  5\r\nTOPMG  2\r\nNOLIN  60\r\nABACK  9\r\nSMODE  1\r\nHPGLN  \r\nNOBEP  \r\nINSRT  \r\n"
      "WWRAP  \r\nINDNT  \r\nEFFEX  \r\nJUSTY  \r\nCOL01  9\r\nCOL02  9\r\nCOL03  9\r\nCOL04  9\r\nCOL05  9\r\n"
      "COL06  9\r\nCOL07  9\r\nCOL08  9\r\nCOL09  9\r\nCOL10  9\r\nCOL11  9\r\nCOL12  9\r\nCOL13  9\r\nCOL14  9\r\n",
      d.settings, d.colours);
  return d;
}

TEST(ReadFrontEndConfig, EmptyFileOpensAndChangesNothing) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("VARN.CFG", "");
  Defaults d;
  // 0 means the file was opened, even though it held nothing to apply.
  EXPECT_EQ(ReadFrontEndConfig(path, d.settings, d.colours), 0);
  const Defaults defaults;
  EXPECT_TRUE(d.settings == defaults.settings);
  EXPECT_TRUE(d.colours == defaults.colours);
}

TEST(ReadFrontEndConfig, FailedOpenReturnsItsNumberAndKeepsEverySetting) {
  testing_support::TempDir dir;
  // This file serves as the "directory" in one row below. Its RITMG would also show up as a right
  // margin of 10 if that path were wrongly resolved to the file itself.
  dir.Write("VARN.CFG", "RITMG  10\r\n");
  // An ASSERT, because without this directory the last row would meet a missing file and expect
  // the wrong number.
  ASSERT_EQ(mkdir(dir.File("ADIR.CFG").c_str(), 0755), 0);
  // A missing name in an existing directory gives 2, a path that breaks off earlier gives 3, and a
  // directory in place of a file gives 5. The backslash rows also prove that it separates
  // directories: taken as part of a name, NODIR\VARN.CFG would be just a missing file and give 2.
  const struct {
    const char* name;
    std::string path;
    int failure;
  } kFailures[] = {
      {"missing file", dir.File("OTHER.CFG"), 2},
      {"missing directory", dir.File("NODIR\\VARN.CFG"), 3},
      {"missing directory, slash", dir.File("NODIR/VARN.CFG"), 3},
      {"a file used as a directory", dir.File("VARN.CFG\\VARN.CFG"), 3},
      {"a directory", dir.File("ADIR.CFG"), 5},
  };
  for (const auto& f : kFailures) {
    SCOPED_TRACE(testing::Message() << f.name << ": " << f.path);
    Defaults d;
    EXPECT_EQ(ReadFrontEndConfig(f.path, d.settings, d.colours), f.failure);
    const Defaults defaults;
    EXPECT_TRUE(d.settings == defaults.settings);
    EXPECT_TRUE(d.colours == defaults.colours);
    // The second run starts from altered settings because the first cannot notice a failed open
    // that resets everything to the defaults.
    Defaults altered = Altered();
    EXPECT_EQ(ReadFrontEndConfig(f.path, altered.settings, altered.colours), f.failure);
    // Altered is called again to get an untouched copy for the comparison.
    EXPECT_TRUE(altered.settings == Altered().settings);
    EXPECT_TRUE(altered.colours == Altered().colours);
  }
}

std::string Upper(std::string s) {
  // Changes the function's own copy, and only a to z, whatever the locale; digits, separators and
  // other bytes pass through.
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

TEST(ReadFrontEndConfig, NameFoundInAnyCase) {
  testing_support::TempDir dir;
  // Each file sets a different right margin, 70, 60 or 50, so the number read back tells which
  // file was opened.
  dir.Write("VARN.CFG", "RITMG  70\r\nCOL03  14\r\n");
  dir.Write("lower.cfg", "RITMG  60\r\n");
  ASSERT_EQ(mkdir(dir.File("Sub").c_str(), 0755), 0);
  // Directory and file are both in mixed case, so SUB\VARN.CFG is found only if every part of the
  // path is matched without regard to case, not just the last.
  dir.Write("Sub/Varn.Cfg", "RITMG  50\r\n");
  const struct {
    std::string path;
    uint16_t rightMargin;
  } kNames[] = {
      {dir.File("varn.cfg"), 70},
      {dir.File("LOWER.CFG"), 60},
      {dir.File("SUB\\VARN.CFG"), 50},
      // Start-up gives the whole path in capitals.
      {Upper(dir.File("lower.cfg")), 60},
  };
  for (const auto& n : kNames) {
    SCOPED_TRACE(n.path);
    Defaults d;
    EXPECT_EQ(ReadFrontEndConfig(n.path, d.settings, d.colours), 0);
    EXPECT_EQ(d.settings.rightMargin, n.rightMargin);
  }
  Defaults d;
  // Read once more for the colour: 14 in place of the default 1 shows that entries from a file
  // reach the colour table as well as the settings.
  ASSERT_EQ(ReadFrontEndConfig(dir.File("varn.cfg"), d.settings, d.colours), 0);
  EXPECT_EQ(d.colours.mainMenuColours.fg, 14);
}

TEST(ReadFrontEndConfig, ReadErrorAfterTheOpenCountsAsOpened) {
  // Reading a process's own memory at offset 0 fails after the open succeeds.
  const std::string path = "/proc/self/mem";
  std::string bytes;
  // Tries the reader directly first, since the test makes sense only where the open works and the
  // read then fails, which it reports as 100. On a system that behaves otherwise the test is
  // skipped, not failed.
  if (console::ReadWholeFile(path, bytes) != 100) GTEST_SKIP() << "no file here fails to read after its open";
  Defaults d;
  // The result speaks only of the open, so a caller cannot tell this case from a file that was
  // read to its end.
  EXPECT_EQ(ReadFrontEndConfig(path, d.settings, d.colours), 0);
}

}  // namespace
}  // namespace tarvex3
