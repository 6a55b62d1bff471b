// The shipped example configurations: every VARN.CFG read by the real program, every macro in it and every
// VARN.MAC line well formed, and every library name reaching its own line when typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/failure.h"
#include "tarvex/core/macros.h"
#include "tarvex/printer/effects.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamplesDir = TARVEX_EXAMPLES_DIR;

// The examples made for a printer family: each has every macro and a VARN.MAC.
constexpr std::string_view kPrinterExamples[] = {"epson9", "epson24", "proprinter"};

constexpr std::string_view kEffectNames[] = {"NLQ", "ELT", "ENL", "CON", "BLD", "UND",
                                             "DBL", "PRO", "ITL", "SUP", "SUB"};
constexpr std::string_view kControlKeys[] = {"LFEED", "FFEED", "CHCAR", "LNSPC", "MSSPC", "PGLEN", "RESET"};
constexpr std::string_view kOtherKeys[] = {"FSIZE", "NOBEP", "START", "RITMG", "LEFMG", "TBPOS",
                                           "TOPMG", "NOLIN", "HPGLN", "SMODE", "OPORT", "INSRT"};
// The controls that take a number (character set, line spacing, micro spacing, page length).
constexpr size_t kFirstParameterControl = 2;
constexpr size_t kLastParameterControl = 5;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a DOS text file; every line, the last one included, must end in CR LF.
std::vector<std::string> DosLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "no CR LF after [" << bytes.substr(at) << "]";
      end = bytes.size();
    }
    std::string line(bytes.substr(at, end - at));
    EXPECT_EQ(line.find_first_of("\r\n\x1a"), std::string::npos) << "a stray line end in [" << line << "]";
    lines.push_back(std::move(line));
    at = end + 2;
  }
  return lines;
}

bool IsKnownKey(std::string_view key) {
  for (std::string_view effect : kEffectNames)
    if (key == std::string(effect) + "ON" || key == std::string(effect) + "OF") return true;
  for (std::string_view k : kControlKeys)
    if (key == k) return true;
  for (std::string_view k : kOtherKeys)
    if (key == k) return true;
  return key.size() == 5 && key.substr(0, 3) == "COL" && key[3] == '0' && key[4] >= '1' && key[4] <= '8';
}

// What is wrong with a macro text, or empty: fields of exactly three digits (or NNN) with one "," between
// them, and bytes the program can send. A macro beginning "999" stands for nothing and is not read further.
std::string MacroProblem(std::string_view macro) {
  if (macro.empty()) return "empty";
  if (macro.substr(0, 3) == "999") return {};
  if (macro.size() % 4 != 3) return "fields are not three characters with one separator each";
  for (size_t at = 0; at < macro.size(); at += 4) {
    std::string_view field = macro.substr(at, 3);
    bool digits = std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits && field != "NNN") return "field [" + std::string(field) + "]";
    if (at + 3 < macro.size() && macro[at + 3] != ',') return "separator after [" + std::string(field) + "]";
  }
  try {
    std::string bytes = tarvex::MacroBytes(macro, "066", false);
    if (bytes.size() != (macro.size() + 1) / 4) return "not one byte per field";
  } catch (const console::Failure& failure) {
    return std::string("does not convert: ") + failure.what();
  }
  return {};
}

TEST(ExampleConfigurations, EveryExampleIsReadWithoutAnError) {
  int examples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kExamplesDir)) {
    if (!entry.is_directory()) continue;
    SCOPED_TRACE(entry.path().string());
    ++examples;
    Harness h(ReadBytes(entry.path() / "VARN.CFG"));
    h.Start();
    EXPECT_TRUE(h.con.tones.empty());
    EXPECT_LT(h.settings.leftMargin, h.settings.rightMargin);
  }
  EXPECT_GE(examples, static_cast<int>(std::size(kPrinterExamples)) + 1);  // the printer ones and simple
}

TEST(ExampleConfigurations, APrinterConfigurationSetsEveryMacroInAValidForm) {
  for (std::string_view name : kPrinterExamples) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(kExamplesDir / name / "VARN.CFG");
    // A line is blank, a comment that cannot be taken for a key, or a key the reader knows: a misspelt key
    // would silently count as a comment.
    for (const std::string& line : DosLines(bytes)) {
      if (line.empty() || line.rfind("# ", 0) == 0) continue;
      EXPECT_TRUE(line.size() >= 8 && IsKnownKey(line.substr(0, 5)) && line.substr(5, 2) == "= ")
          << "[" << line << "]";
    }

    Harness h(bytes);
    h.Start();
    EXPECT_TRUE(h.con.tones.empty());
    const tarvex::Settings& s = h.settings;
    for (size_t i = 0; i < std::size(kEffectNames); ++i) {
      SCOPED_TRACE(kEffectNames[i]);
      EXPECT_EQ(MacroProblem(s.effectOn[i]), "") << "on: [" << s.effectOn[i] << "]";
      EXPECT_EQ(MacroProblem(s.effectOff[i]), "") << "off: [" << s.effectOff[i] << "]";
      EXPECT_EQ(s.effectOn[i].find("NNN"), std::string::npos);
      EXPECT_EQ(s.effectOff[i].find("NNN"), std::string::npos);
    }
    for (size_t i = 0; i < std::size(kControlKeys); ++i) {
      SCOPED_TRACE(kControlKeys[i]);
      const std::string& macro = s.controls[i];
      EXPECT_EQ(MacroProblem(macro), "") << "[" << macro << "]";
      if (macro.rfind("999", 0) == 0) continue;
      // A control that takes a number must send it; the others have none to send.
      bool takesNumber = i >= kFirstParameterControl && i <= kLastParameterControl;
      EXPECT_EQ(macro.find("NNN") != std::string::npos, takesNumber) << "[" << macro << "]";
      if (takesNumber) {
        EXPECT_NE(tarvex::MacroBytes(macro, "066", false).find('\x42'), std::string::npos);
      }
    }
    EXPECT_EQ(MacroProblem(s.startMacro), "") << "START: [" << s.startMacro << "]";

    // TBPOS came after the margins (the ruler shows them) and set tab stops.
    ASSERT_EQ(s.ruler.size(), static_cast<size_t>(s.rightMargin));
    EXPECT_EQ(s.ruler[static_cast<size_t>(s.leftMargin - 1)], '\xc0');
    EXPECT_GE(std::count(s.ruler.begin(), s.ruler.end(), '\xc5'), 3);

    // Each colour pair readable: the foreground differs from the background as the screen shows it.
    for (size_t pair = 0; pair < 4; ++pair)
      EXPECT_NE(s.colourSlots[2 * pair] % 16, s.colourSlots[2 * pair + 1] % 8) << "pair " << pair + 1;
  }
}

TEST(ExampleConfigurations, EveryLibraryLineIsANamedMacroThatTypingItsNameSends) {
  for (std::string_view name : kPrinterExamples) {
    SCOPED_TRACE(name);
    std::string library = ReadBytes(kExamplesDir / name / "VARN.MAC");
    struct Entry {
      std::string name, macro;
    };
    std::vector<Entry> entries;
    for (const std::string& line : DosLines(library)) {
      if (line.empty() || line.rfind("# ", 0) == 0) continue;
      SCOPED_TRACE(line);
      size_t equals = line.find('=');
      ASSERT_NE(equals, std::string::npos);
      std::string macroName = line.substr(0, equals);
      EXPECT_FALSE(macroName.empty());
      // The typed name is upper-cased, so a name with anything else could never be typed.
      for (char c : macroName) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c));
      ASSERT_EQ(line.substr(equals, 2), "= ");
      std::string macro = line.substr(equals + 2);
      EXPECT_EQ(MacroProblem(macro), "");
      EXPECT_NE(macro.substr(0, 3), "999") << "a library macro for a missing function";
      entries.push_back({macroName, macro});
    }
    EXPECT_GE(entries.size(), 8u);

    // Typed in Line mode, each name sends its own macro: no earlier line begins with it.
    Harness h(ReadBytes(kExamplesDir / name / "VARN.CFG") + "SMODE= 1\r\n");
    h.dir.Write("VARN.MAC", library);
    h.Start();
    ASSERT_EQ(h.modes.mode, tarvex::kLineMode);
    h.printerState.startMacroSent = true;  // only the library macros are compared below
    for (const Entry& entry : entries) {
      SCOPED_TRACE(entry.name);
      size_t before = h.Printed().size();
      h.con.Keys(entry.name + " Enter");
      EXPECT_TRUE(tarvex::NamedMacroCommand(h.p));
      EXPECT_EQ(h.Printed().substr(before), tarvex::MacroBytes(entry.macro, "", false));
    }
    EXPECT_TRUE(h.con.tones.empty());
  }
}

}  // namespace
}  // namespace tarvex_test
