/*
 * Decodes UTF-8 by hand, one glyph at a time, and maps each code point to its single CP437 byte.
 */
#include "tests/support/cp437_text.h"

#include <stdexcept>

#include "console/pure/cp437.h"

namespace testing_support {

std::string Cp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; extra = 2; }
    else { cp = c & 0x07; extra = 3; }
    // Each continuation byte adds six bits: E2 95 90 starts as 2, becomes 0x95, then 0x2550, the
    // glyph "═".
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    i += 1 + extra;
    // ASCII keeps its value and bypasses the table.
    int byte = cp < 0x80 ? static_cast<int>(cp) : console::UnicodeToCp437(cp);
    if (byte < 0) throw std::invalid_argument("no CP437 byte for a glyph in the expectation");
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace testing_support
