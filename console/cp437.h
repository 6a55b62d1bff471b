// Code page 437 <-> Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// The glyph of a CP437 byte as shown on screen: 0x00 is a blank, 0x01-0x1F and 0x7F their PC glyphs.
char32_t Cp437ToUnicode(uint8_t byte);
// The CP437 byte whose glyph is `cp`, or -1 when there is none. Codes below 0x80 map to themselves
// except that the PC glyphs of 0x01-0x1F and 0x7F map back to those bytes.
int UnicodeToCp437(char32_t cp);
// UTF-8 for one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace console
