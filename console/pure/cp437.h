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

// The character a document byte stands for in a text file: bytes 0-127 are U+0000-U+007F (control codes stay
// control codes), bytes 128-255 the characters of the upper half of code page 437. A bijection between the 256
// bytes and these 256 characters, so that no text becomes a control byte it was not (U+00B6 is not byte 20).
char32_t Cp437ToText(uint8_t byte);
// The inverse: the byte that stands for `cp` in a text file, or -1 when none does.
int TextToCp437(char32_t cp);

}  // namespace console
