#include "tarvex3/config.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "console/platform/files.h"
#include "console/pure/failure.h"

namespace tarvex3 {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z
constexpr size_t kKeyLength = 5;
constexpr size_t kValueFieldStart = 7;  // column 8: columns 6 and 7 are skipped
constexpr size_t kValueFieldLength = 80;
constexpr size_t kValueLength = 7;
constexpr uint32_t kMaxNumber = 65535;
constexpr uint32_t kMaxColour = 15;
constexpr uint16_t kMinLeftMargin = 1;
constexpr uint16_t kMaxLeftMargin = 75;

// What a key's value is. A flag ignores its value; numbers and colours are read from it and checked.
enum class Kind { kNumber, kFlag, kColour };

using Setter = void (*)(FrontEndSettings& settings, ColourTable& colours, uint16_t value);

struct ConfigKey {
  std::string_view key;
  Kind kind;
  Setter set;
};

template <uint16_t FrontEndSettings::*Field>
void SetNumber(FrontEndSettings& settings, ColourTable&, uint16_t value) {
  settings.*Field = value;
}

template <bool FrontEndSettings::*Field>
void SetFlag(FrontEndSettings& settings, ColourTable&, uint16_t) {
  settings.*Field = true;
}

template <uint8_t ColourTable::*Field>
void SetColour(FrontEndSettings&, ColourTable& colours, uint16_t value) {
  colours.*Field = static_cast<uint8_t>(value);
}

template <MenuColours ColourTable::*Menu, uint8_t MenuColours::*Field>
void SetMenuColour(FrontEndSettings&, ColourTable& colours, uint16_t value) {
  (colours.*Menu).*Field = static_cast<uint8_t>(value);
}

// The right margin falls back to its default when it would not lie right of the new left margin; the
// comparison uses the number as written, before it is clamped.
void SetLeftMargin(FrontEndSettings& settings, ColourTable&, uint16_t value) {
  if (settings.rightMargin <= value) settings.rightMargin = kDefaultRightMargin;
  settings.leftMargin = std::clamp(value, kMinLeftMargin, kMaxLeftMargin);
}

void SetAutoSave(FrontEndSettings& settings, ColourTable&, uint16_t value) {
  settings.autoSave = true;
  settings.autoSaveValue = value;
}

using S = FrontEndSettings;
using C = ColourTable;
using M = MenuColours;

// Compared in this order; the first key that equals a line's key applies.
constexpr std::array<ConfigKey, 27> kKeys = {{
    {"RITMG", Kind::kNumber, SetNumber<&S::rightMargin>},
    {"LEFMG", Kind::kNumber, SetLeftMargin},
    {"TOPMG", Kind::kNumber, SetNumber<&S::topMargin>},
    {"NOLIN", Kind::kNumber, SetNumber<&S::linesPerPage>},
    {"ABACK", Kind::kNumber, SetAutoSave},
    {"SMODE", Kind::kNumber, SetNumber<&S::startMode>},
    {"HPGLN", Kind::kFlag, SetFlag<&S::numericParameter>},
    {"NOBEP", Kind::kFlag, SetFlag<&S::noBeep>},
    {"INSRT", Kind::kFlag, SetFlag<&S::insertMode>},
    {"WWRAP", Kind::kFlag, SetFlag<&S::wordWrap>},
    {"INDNT", Kind::kFlag, SetFlag<&S::autoIndent>},
    {"EFFEX", Kind::kFlag, SetFlag<&S::effectsOption>},
    {"JUSTY", Kind::kFlag, SetFlag<&S::justification>},
    {"COL01", Kind::kColour, SetColour<&C::normalFg>},
    {"COL02", Kind::kColour, SetColour<&C::normalBg>},
    {"COL03", Kind::kColour, SetMenuColour<&C::mainMenuColours, &M::fg>},
    {"COL04", Kind::kColour, SetMenuColour<&C::mainMenuColours, &M::bg>},
    {"COL05", Kind::kColour, SetMenuColour<&C::subMenuColours, &M::fg>},
    {"COL06", Kind::kColour, SetMenuColour<&C::subMenuColours, &M::bg>},
    {"COL07", Kind::kColour, SetMenuColour<&C::innerMenuColours, &M::fg>},
    {"COL08", Kind::kColour, SetMenuColour<&C::innerMenuColours, &M::bg>},
    {"COL09", Kind::kColour, SetColour<&C::spareFg>},
    {"COL10", Kind::kColour, SetColour<&C::spareBg>},
    {"COL11", Kind::kColour, SetColour<&C::helpFg>},
    {"COL12", Kind::kColour, SetColour<&C::helpBg>},
    {"COL13", Kind::kColour, SetColour<&C::errorFg>},
    {"COL14", Kind::kColour, SetColour<&C::errorBg>},
}};

const ConfigKey* FindKey(std::string_view line) {
  std::array<char, kKeyLength> key{};
  for (size_t i = 0; i < kKeyLength; ++i) {
    const char c = line[i];
    key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view wanted(key.data(), key.size());
  for (const ConfigKey& entry : kKeys) {
    if (entry.key == wanted) return &entry;
  }
  return nullptr;
}

// The value in a value field: leading "/" skipped, up to the next "/", at most seven characters.
std::string_view ValueOf(std::string_view field) {
  const size_t start = std::min(field.find_first_not_of('/'), field.size());
  field.remove_prefix(start);
  field = field.substr(0, field.find('/'));
  return field.substr(0, kValueLength);
}

// A decimal number: blanks anywhere and one sign before the digits are skipped; no digits give 0. Nothing
// when another character occurs or the number exceeds `max`.
std::optional<uint16_t> ReadNumber(std::string_view value, uint32_t max) {
  uint32_t n = 0;
  bool signAllowed = true;
  for (const char c : value) {
    if (c == ' ') continue;
    if (signAllowed && (c == '+' || c == '-')) {
      signAllowed = false;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    signAllowed = false;
    n = n * 10 + static_cast<uint32_t>(c - '0');
    if (n > max) return std::nullopt;
  }
  return static_cast<uint16_t>(n);
}

// One line, without its line end.
void ApplyLine(std::string_view line, FrontEndSettings& settings, ColourTable& colours) {
  if (line.size() < kKeyLength) return;
  const ConfigKey* entry = FindKey(line);
  if (entry == nullptr) return;
  if (entry->kind == Kind::kFlag) {
    entry->set(settings, colours, 0);
    return;
  }
  // A number or a colour needs the whole entry: a line too short to reach the value field holds none.
  if (line.size() < kValueFieldStart) return;
  const std::string_view value = ValueOf(line.substr(kValueFieldStart, kValueFieldLength));
  const std::optional<uint16_t> n = ReadNumber(value, entry->kind == Kind::kColour ? kMaxColour : kMaxNumber);
  if (n) entry->set(settings, colours, *n);
}

// Cuts the bytes of a file, given piece after piece, into lines and applies each. Every CR and every LF ends
// a line (the empty line between the CR and the LF of a CR LF changes nothing); a Ctrl-Z ends the file. Of a
// line only what an entry can use is kept: the key, the two skipped characters and the value field.
class LineSplitter {
 public:
  LineSplitter(FrontEndSettings& settings, ColourTable& colours) : settings_(settings), colours_(colours) {}

  // False once the file has ended: at a Ctrl-Z, or at kMaxConfigBytes, where the line it cuts is dropped.
  bool Take(std::string_view piece) {
    if (ended_) return false;
    if (piece.size() > kMaxConfigBytes - taken_) {
      piece = piece.substr(0, kMaxConfigBytes - taken_);
      Split(piece);
      ended_ = true;  // the line cut by the limit is not applied
      return false;
    }
    taken_ += piece.size();
    return Split(piece);
  }
  // The end of the file: its last line, when no line end follows it.
  void Finish() {
    if (!ended_) ApplyLine(line_, settings_, colours_);
    ended_ = true;
  }

 private:
  static constexpr size_t kKept = kValueFieldStart + kValueFieldLength;

  bool Split(std::string_view piece) {
    constexpr std::string_view kLineAndFileEnds("\r\n\x1A", 3);
    while (!piece.empty()) {
      const size_t end = std::min(piece.find_first_of(kLineAndFileEnds), piece.size());
      if (line_.size() < kKept) line_.append(piece.substr(0, std::min(end, kKept - line_.size())));
      if (end == piece.size()) return true;
      ApplyLine(line_, settings_, colours_);
      line_.clear();
      if (piece[end] == kEndOfFile) {
        ended_ = true;
        return false;
      }
      piece.remove_prefix(end + 1);
    }
    return true;
  }

  FrontEndSettings& settings_;
  ColourTable& colours_;
  std::string line_;
  size_t taken_ = 0;
  bool ended_ = false;
};

}  // namespace

void ApplyFrontEndConfig(std::string_view bytes, FrontEndSettings& settings, ColourTable& colours) {
  LineSplitter lines(settings, colours);
  if (lines.Take(bytes)) lines.Finish();
}

uint16_t ReadFrontEndConfig(const std::string& path, FrontEndSettings& settings, ColourTable& colours) {
  LineSplitter lines(settings, colours);
  const int failure = console::ReadFileInPieces(path, [&](std::string_view piece) { return lines.Take(piece); });
  // A read error comes after the open: the file counts as opened and what was read applies.
  if (failure != 0 && failure != console::failure::kReadError) return static_cast<uint16_t>(failure);
  lines.Finish();
  return 0;
}

}  // namespace tarvex3
