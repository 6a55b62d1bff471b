// The embedded effect codes: every code byte, the name the status line shows for it, and what printing sends in
// its place. A bold word is stored as BLDON, the word, BLDOF (effect_text.h has the form of a code) and prints
// as the BLDON macro of VARN.CFG, the word, the BLDOF macro.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/file_form.h"
#include "tarvex/core/settings.h"

namespace tarvex {

// The code bytes, 1 to 32. 20 is the marker and 26 ends a DOS file: neither is ever a code byte.
enum class Code : uint8_t {
  NlqOn = 1,
  EliteOn = 2,
  EnlargedOn = 3,
  CondensedOn = 4,
  BoldOn = 5,
  UnderlineOn = 6,
  DoubleStrikeOn = 7,
  ProportionalOn = 8,
  ItalicOn = 9,
  SuperscriptOn = 10,
  SubscriptOn = 11,
  NlqOff = 12,
  EliteOff = 13,
  EnlargedOff = 14,
  CondensedOff = 15,
  BoldOff = 16,
  UnderlineOff = 17,
  DoubleStrikeOff = 18,
  ProportionalOff = 19,
  ItalicOff = 21,
  SuperscriptOff = 22,
  SubscriptOff = 23,
  Macro = 24,  // a macro of VARN.MAC, stored in the code
  LineFeed = 25,
  FormFeed = 27,
  CharacterSet = 28,  // with the value typed, as three digits
  LineSpacing = 29,
  MicroSpacing = 30,
  PageLength = 31,
  UserCodes = 32,  // the codes typed, stored as a macro
};

constexpr int Byte(Code code) { return static_cast<int>(code); }

// What printing sends for a code.
enum class CodeKind : uint8_t {
  EffectOn,      // the on macro of effect `macro` (Settings::effectOn)
  EffectOff,     // its off macro (Settings::effectOff)
  Control,       // the macro of control `macro` (Settings::controls)
  ControlValue,  // the same with the value stored in the code as its parameter NNN
  StoredMacro,   // the macro stored in the code
};

struct CodeFact {
  Code code;
  std::string_view name;
  CodeKind kind;
  uint8_t macro;  // the index into the settings' effect or control macros
};

inline constexpr std::array<CodeFact, 30> kCodes = {{
    {Code::NlqOn, "NLQON", CodeKind::EffectOn, 0},
    {Code::EliteOn, "ELTON", CodeKind::EffectOn, 1},
    {Code::EnlargedOn, "ENLON", CodeKind::EffectOn, 2},
    {Code::CondensedOn, "CONON", CodeKind::EffectOn, 3},
    {Code::BoldOn, "BLDON", CodeKind::EffectOn, 4},
    {Code::UnderlineOn, "UNDON", CodeKind::EffectOn, 5},
    {Code::DoubleStrikeOn, "DBLON", CodeKind::EffectOn, 6},
    {Code::ProportionalOn, "PROON", CodeKind::EffectOn, 7},
    {Code::ItalicOn, "ITLON", CodeKind::EffectOn, 8},
    {Code::SuperscriptOn, "SUPON", CodeKind::EffectOn, 9},
    {Code::SubscriptOn, "SUBON", CodeKind::EffectOn, 10},
    {Code::NlqOff, "NLQOF", CodeKind::EffectOff, 0},
    {Code::EliteOff, "ELTOF", CodeKind::EffectOff, 1},
    {Code::EnlargedOff, "ENLOF", CodeKind::EffectOff, 2},
    {Code::CondensedOff, "CONOF", CodeKind::EffectOff, 3},
    {Code::BoldOff, "BLDOF", CodeKind::EffectOff, 4},
    {Code::UnderlineOff, "UNDOF", CodeKind::EffectOff, 5},
    {Code::DoubleStrikeOff, "DBLOF", CodeKind::EffectOff, 6},
    {Code::ProportionalOff, "PROOF", CodeKind::EffectOff, 7},
    {Code::ItalicOff, "ITLOF", CodeKind::EffectOff, 8},
    {Code::SuperscriptOff, "SUPOF", CodeKind::EffectOff, 9},
    {Code::SubscriptOff, "SUBOF", CodeKind::EffectOff, 10},
    {Code::Macro, "MACRO", CodeKind::StoredMacro, 0},
    {Code::LineFeed, "LFEED", CodeKind::Control, kLineFeed},
    {Code::FormFeed, "FFEED", CodeKind::Control, kFormFeed},
    {Code::CharacterSet, "CHCAR", CodeKind::ControlValue, kCharacterSet},
    {Code::LineSpacing, "LNSPC", CodeKind::ControlValue, kLineSpacing},
    {Code::MicroSpacing, "MSSPC", CodeKind::ControlValue, kMicroSpacing},
    {Code::PageLength, "PGLEN", CodeKind::ControlValue, kPageLength},
    {Code::UserCodes, "USRCD", CodeKind::StoredMacro, 0},
}};

// The name of a byte that is no code: the marker, the end of a DOS file, or a byte outside 1 to 32 (possible
// only in a file written elsewhere).
inline constexpr std::string_view kNoCodeName = "NULL";

namespace code_table {

inline constexpr int8_t kNone = -1;

// kIndex[b]: where code byte b stands in kCodes, kNone for a byte that is no code.
inline constexpr std::array<int8_t, 256> kIndex = [] {
  std::array<int8_t, 256> index{};
  index.fill(kNone);
  for (size_t i = 0; i < kCodes.size(); ++i) index[static_cast<size_t>(kCodes[i].code)] = static_cast<int8_t>(i);
  return index;
}();

// Every code has a five-letter name and macros that exist; no byte is two codes, and none is the marker or
// the end of a DOS file.
constexpr bool EveryCodeComplete() {
  std::array<int, 256> seen{};
  for (const CodeFact& c : kCodes) {
    const int byte = Byte(c.code);
    if (byte < 1 || byte > 32 || byte == kEffectMarker || byte == kEndOfFile || ++seen[byte] != 1) return false;
    if (c.name.size() != 5 || c.name == kNoCodeName) return false;
    switch (c.kind) {
      case CodeKind::EffectOn:
      case CodeKind::EffectOff:
        if (c.macro >= kEffectCount) return false;
        break;
      case CodeKind::Control:
      case CodeKind::ControlValue:
        if (c.macro >= kControlCount) return false;
        break;
      case CodeKind::StoredMacro:
        if (c.macro != 0) return false;
        break;
      default:
        return false;  // a code that prints nothing
    }
  }
  return true;
}

// Each effect has one code that switches it on and one that switches it off, named after it.
constexpr bool EveryEffectOnAndOff() {
  for (int effect = 0; effect < kEffectCount; ++effect) {
    int ons = 0, offs = 0;
    std::string_view on, off;
    for (const CodeFact& c : kCodes) {
      if (c.macro != effect) continue;
      if (c.kind == CodeKind::EffectOn) ++ons, on = c.name;
      if (c.kind == CodeKind::EffectOff) ++offs, off = c.name;
    }
    if (ons != 1 || offs != 1) return false;
    if (on.substr(0, 3) != off.substr(0, 3) || on.substr(3) != "ON" || off.substr(3) != "OF") return false;
  }
  return true;
}

static_assert(EveryCodeComplete());
static_assert(EveryEffectOnAndOff());

}  // namespace code_table

// The code of a byte; nullptr when the byte is no code.
constexpr const CodeFact* FindCode(int byte) {
  if (byte < 0 || byte >= static_cast<int>(code_table::kIndex.size())) return nullptr;
  const int8_t i = code_table::kIndex[static_cast<size_t>(byte)];
  return i == code_table::kNone ? nullptr : &kCodes[static_cast<size_t>(i)];
}

// The name of code byte b, as the user sees it; kNoCodeName for a byte that is no code.
constexpr std::string_view CodeName(int byte) {
  const CodeFact* c = FindCode(byte);
  return c == nullptr ? kNoCodeName : c->name;
}

// The code that switches effect 1 to 11 on (kind EffectOn) or off (EffectOff).
constexpr Code EffectCode(int effect, CodeKind kind) {
  for (const CodeFact& c : kCodes)
    if (c.kind == kind && c.macro == effect - 1) return c.code;
  return Code::NlqOn;  // not reached for an effect 1 to 11 (EveryEffectOnAndOff)
}

}  // namespace tarvex
