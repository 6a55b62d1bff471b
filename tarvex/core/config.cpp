/*
 * Turns the text of a configuration file into the program's settings. ReadConfiguration loads the
 * whole file and hands its lines one at a time to ApplyConfigurationLine, which tries the line as
 * a macro, then looks its key up in a table of handlers, and last checks for a colour slot.
 * Handlers write straight into the Program in file order, so a margin or ruler line works with the
 * margins that stand at that moment. Numbers go through ReadConfigNumber, which throws on overflow
 * before the new value is stored.
 */
#include "tarvex/core/config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "console/platform/files.h"
#include "console/pure/failure.h"
#include "tarvex/core/codes.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/core/text_lines.h"

namespace tarvex {

namespace {

constexpr int kValueColumn = 8;  // the value (and a macro's text) starts in column 8
constexpr int kMinCapacity = 100;

// The name of a macro line (NLQON, LFEED) is the name of the code that sends the macro: the abbreviation of
// its effect or control, and two letters more.
constexpr bool AbbreviationsNameTheCodes() {
  // c.macro indexes the abbreviation tables from 0; an index past their end is not a constant
  // expression and stops the build as well.
  for (const CodeFact& c : kCodes) {
    const std::string_view abbreviation = c.name.substr(0, 3);
    switch (c.kind) {
      case CodeKind::EffectOn:
      case CodeKind::EffectOff:
        if (kEffectAbbreviations[c.macro] != abbreviation) return false;
        break;
      case CodeKind::Control:
      case CodeKind::ControlValue:
        if (kControlAbbreviations[c.macro] != abbreviation) return false;
        break;
      case CodeKind::StoredMacro:
        break;
    }
  }
  return true;
}
static_assert(AbbreviationsNameTheCodes());

// An index past the end gives an empty text, where substr alone would throw on a line too short to
// hold a value.
std::string_view From(std::string_view s, size_t index) { return index < s.size() ? s.substr(index) : ""; }

// The length of the longest prefix of `s` that reads as a decimal number (sign, digits, fraction, exponent).
size_t NumberLength(std::string_view s) {
  size_t i = 0;
  auto digits = [&](size_t from) {
    size_t j = from;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intEnd = digits(i);
  size_t end = intEnd;
  bool anyDigits = intEnd > i;
  if (end < s.size() && s[end] == '.') {
    size_t fracEnd = digits(end + 1);
    // A point needs a digit on at least one side: "5." and ".5" both have length 2, a lone "." has
    // length 0.
    if (fracEnd > end + 1 || anyDigits) {
      anyDigits = anyDigits || fracEnd > end + 1;
      end = fracEnd;
    }
  }
  if (!anyDigits) return 0;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    size_t expEnd = digits(e);
    // An exponent without digits is left out, so "12e+" counts as "12".
    if (expEnd > e) end = expEnd;
  }
  return end;
}

struct Keyword {
  std::string_view key;
  void (*apply)(Program& p, std::string_view value);
};

void ApplyCapacity(Program& p, std::string_view value) {
  int n = ReadConfigNumber(value);
  if (n < kMinCapacity) n = kMinCapacity;
  try {
    std::vector<std::string> probe;
    probe.reserve(static_cast<size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    throw console::Failure(console::failure::kOutOfMemory, "capacity cannot be allocated");
  }
  p.settings.capacity = n;
}

// The left margin as it stands decides: if it is 10, a value of 5 falls back to the default.
void ApplyRightMargin(Program& p, std::string_view value) {
  Settings& s = p.settings;
  s.rightMargin = ReadConfigNumber(value);
  if (s.leftMargin >= s.rightMargin) s.rightMargin = kDefaultRightMargin;
}

// The right margin is checked against the number as read, before that is limited to 1 to 75: 80
// against a right margin of 78 resets the right margin and then becomes 75.
void ApplyLeftMargin(Program& p, std::string_view value) {
  Settings& s = p.settings;
  s.leftMargin = ReadConfigNumber(value);
  if (s.leftMargin >= s.rightMargin) s.rightMargin = kDefaultRightMargin;
  if (s.leftMargin < 1) s.leftMargin = 1;
  if (s.leftMargin >= 75) s.leftMargin = 75;
}

void ApplyTopMargin(Program& p, std::string_view value) {
  int n = ReadConfigNumber(value);
  p.settings.topMargin = n < 1 ? 0 : (n > 20 ? 20 : n);
}

void ApplyLinesPerPage(Program& p, std::string_view value) {
  int n = ReadConfigNumber(value);
  p.settings.linesPerPage = n < 1 ? 1 : n;
}

void ApplyStartMode(Program& p, std::string_view value) {
  int n = ReadConfigNumber(value);
  // An empty value reads as 0 and so gives 3.
  p.settings.startMode = (n < 1 || n > 3) ? 3 : n;
}

void ApplyStartMacro(Program& p, std::string_view value) {
  p.settings.startMacro = std::string(value);
  p.printerState.startMacroSent = false;
}

// Margin lines have to come before this one: the ruler is built from the margins set so far, and a
// later margin line does not rebuild it.
void ApplyTabs(Program& p, std::string_view value) {
  p.settings.ruler = BuildRuler(p.settings.leftMargin, p.settings.rightMargin, value);
}

// Only the first four characters count, so "LPT1 x" opens "LPT1:"; a value that does not start
// with LPT is ignored without an error.
void ApplyPort(Program& p, std::string_view value) {
  std::string_view device = value.substr(0, 4);
  if (device.substr(0, 3) != "LPT") return;
  if (!p.printer.Open(std::string(device) + ":"))
    throw console::Failure(console::failure::kDeviceNotReady, "no such printer port");
}

// Keys must match exactly, case included. The entries that ignore their value switch something on
// just by being present, so "NOBEP" works even without an equals sign.
constexpr std::array<Keyword, 12> kKeywords = {{
    {"FSIZE", ApplyCapacity},
    {"NOBEP", [](Program& p, std::string_view) { p.settings.noBeep = true; }},
    {"START", ApplyStartMacro},
    {"RITMG", ApplyRightMargin},
    {"LEFMG", ApplyLeftMargin},
    {"TBPOS", ApplyTabs},
    {"TOPMG", ApplyTopMargin},
    {"NOLIN", ApplyLinesPerPage},
    {"HPGLN", [](Program& p, std::string_view) { p.settings.numericParameter = true; }},
    {"SMODE", ApplyStartMode},
    {"OPORT", ApplyPort},
    {"INSRT", [](Program& p, std::string_view) { p.settings.insertMode = true; }},
}};

// A macro line: an effect's on or off macro, or a control's macro. True when the line was one.
bool ApplyMacroLine(Program& p, std::string_view line) {
  std::string_view abbreviation = line.substr(0, 3);
  std::string macro(From(line, kValueColumn - 1));
  for (size_t i = 0; i < kEffectAbbreviations.size(); ++i) {
    if (abbreviation != kEffectAbbreviations[i]) continue;
    // The match above proves three characters, so substr(3, 2) cannot throw. With neither ON nor
    // OF the line is not taken as a macro line.
    std::string_view state = line.substr(3, 2);
    if (state == "ON") {
      p.settings.effectOn[i] = macro;
      return true;
    }
    if (state == "OF") {
      p.settings.effectOff[i] = macro;
      return true;
    }
  }
  for (size_t i = 0; i < kControlAbbreviations.size(); ++i) {
    if (abbreviation == kControlAbbreviations[i]) {
      p.settings.controls[i] = macro;
      return true;
    }
  }
  return false;
}

}  // namespace

int ReadConfigNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  size_t length = NumberLength(text);
  if (length == 0) return 0;
  // strtod needs a terminating null, which a view into a longer line does not have.
  std::string number(text.substr(0, length));
  double value = std::round(std::strtod(number.c_str(), nullptr));
  // 32767.4 rounds to 32767 and passes, 32767.5 rounds to 32768 and throws; an exponent too large
  // for a double gives infinity and throws too.
  if (!(value >= -32768.0 && value <= 32767.0))
    throw console::Failure(console::failure::kRangeError, "number beyond 16 bits");
  return static_cast<int>(value);
}

// Column c is index c - 1. Margins 5 and 10 give four blanks, the left mark, four rule characters
// and the right mark, ten in all.
std::string BuildRuler(int leftMargin, int rightMargin, std::string_view tabFields) {
  std::string ruler(static_cast<size_t>(std::max(leftMargin - 1, 0)), ' ');
  ruler.push_back(glyph::kLeftMark);
  // Margins on one column, or a right margin left of the left one (both can come from the ruler editor): the
  // ruler ends at the left mark, as the editor shows it after R and then L there.
  if (rightMargin > leftMargin) {
    ruler.append(static_cast<size_t>(rightMargin - leftMargin - 1), glyph::kRule);
    ruler.push_back(glyph::kRightMark);
  }
  // Each field is three characters and a separator, hence the step of 4; a short last field is
  // read as far as it goes.
  for (size_t field = 0; field < tabFields.size(); field += 4) {
    int t = ReadConfigNumber(tabFields.substr(field, 3));
    // Strictly between the margins, so a stop never overwrites a mark; a blank field reads as 0
    // and is dropped.
    if (leftMargin < t && t < rightMargin) ruler[static_cast<size_t>(t - 1)] = glyph::kTabStop;
  }
  return ruler;
}

void ApplyConfigurationLine(Program& p, std::string_view line) {
  // Macros go first: a new keyword that begins with a control's abbreviation would be swallowed
  // here and never reach the table.
  if (ApplyMacroLine(p, line)) return;

  size_t equals = line.find('=');
  std::string_view key = line.substr(0, equals);
  // Steps over the equals sign and one character more: in "FSIZE= 500" the sign is at index 5 and
  // the value starts at index 7, which is column 8.
  std::string_view value = equals == std::string_view::npos ? std::string_view() : From(line, equals + 2);
  for (const Keyword& keyword : kKeywords) {
    if (keyword.key == key) {
      keyword.apply(p, value);
      break;
    }
  }

  if (line.substr(0, 3) == "COL") {
    int slot = ReadConfigNumber(line.substr(3, 2));
    // "COL03= 7" stores 7 at index 2. Slots outside 1 to 8 are ignored, and their value is not
    // even read.
    if (slot >= 1 && slot <= 8) p.settings.colourSlots[static_cast<size_t>(slot - 1)] = ReadConfigNumber(value);
  }
}

void ReadConfiguration(Program& p, const std::string& path) {
  std::string bytes;
  if (int failure = console::ReadWholeFile(path, bytes); failure != 0) throw console::Failure(failure);
  std::vector<std::string> lines = SplitTextLines(bytes);
  if (lines.empty()) throw console::Failure(console::failure::kReadError, "empty configuration");
  for (const std::string& line : lines) ApplyConfigurationLine(p, line);
}

}  // namespace tarvex
