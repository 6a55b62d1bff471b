/*
 * Turns a printed byte into its Unicode character, taking the international set in force into
 * account. PrintedChar asks NationalChar first, which finds the byte in kPositions and reads the
 * same index in the nation's row; a result of 0 sends the byte on to the code page 437 conversion.
 */
#include "preview/national.h"

#include <array>

#include "console/pure/cp437.h"
#include "preview/page_model.h"

namespace preview {
namespace {

// The ASCII positions that the sets replace, in the order of the rows below.
constexpr std::array<uint8_t, 12> kPositions = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};

struct Nation {
  std::string_view name;
  // Parallel to kPositions, so both must keep the same order; no entry may be 0, which
  // NationalChar returns for no replacement.
  char32_t chars[12];
};

constexpr Nation kNations[kNationCount] = {
    {"USA", {U'#', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},
    {"France", {U'#', U'$', U'à', U'°', U'ç', U'§', U'^', U'`', U'é', U'ù', U'è', U'¨'}},
    {"Germany", {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'`', U'ä', U'ö', U'ü', U'ß'}},
    {"UK", {U'£', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},
    {"Denmark I", {U'#', U'$', U'@', U'Æ', U'Ø', U'Å', U'^', U'`', U'æ', U'ø', U'å', U'~'}},
    {"Sweden", {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'é', U'ä', U'ö', U'å', U'ü'}},
    {"Italy", {U'#', U'$', U'@', U'°', U'\\', U'é', U'^', U'ù', U'à', U'ò', U'è', U'ì'}},
    {"Spain I", {U'₧', U'$', U'@', U'¡', U'Ñ', U'¿', U'^', U'`', U'¨', U'ñ', U'}', U'~'}},
    {"Japan", {U'#', U'$', U'@', U'[', U'¥', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},
    {"Norway", {U'#', U'¤', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'}},
    {"Denmark II", {U'#', U'$', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'}},
    {"Spain II", {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'`', U'í', U'ñ', U'ó', U'ú'}},
    {"Latin America", {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'ü', U'í', U'ñ', U'ó', U'ú'}},
};

}  // namespace

std::string_view NationName(int nation) { return kNations[nation].name; }

char32_t NationalChar(int nation, uint8_t ch) {
  // Set 0 replaces nothing, so its row is not searched; a number out of range gives the same
  // result.
  if (nation <= 0 || nation >= kNationCount) return 0;
  // For Germany (2), byte 91 matches at index 3, which gives Ä; byte 65 matches nowhere.
  for (size_t i = 0; i < kPositions.size(); ++i)
    if (kPositions[i] == ch) return kNations[nation].chars[i];
  return 0;
}

char32_t PrintedChar(const Glyph& glyph) {
  char32_t national = NationalChar(glyph.nation, glyph.ch);
  return national != 0 ? national : console::Cp437ToUnicode(glyph.ch);
}

}  // namespace preview
