// Text in UTF-8 turned into code page 437 bytes and back, through the text table of cp437.h (Cp437ToText).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The UTF-8 byte order mark, U+FEFF.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One UTF-8 character at the start of a text whose first byte is 0x80 or more.
struct Utf8Char {
  enum Status : uint8_t {
    kWhole,     // its `length` bytes make `cp`
    kCutShort,  // the text ends after `length` bytes that begin it well
    kBroken,    // its first `length` bytes (at least 1) are no character: a stray, missing or wrong byte
  };
  Status status;
  size_t length;
  char32_t cp;
};
Utf8Char DecodeUtf8Char(std::string_view s);

struct Utf8Reading {
  // The whole input is UTF-8: no stray or missing continuation byte, no overlong form, surrogate or code point
  // past U+10FFFF.
  bool wellFormed = true;
  // It holds a character of more than one byte.
  bool multiByte = false;
  // The first character that no byte stands for: its offset in the input and the character; npos when there is
  // none (or the input is not UTF-8).
  size_t unplacedAt = std::string_view::npos;
  char32_t unplaced = 0;
  bool Placed() const { return wellFormed && unplacedAt == std::string_view::npos; }
};

// Reads `utf8` into CP437 bytes appended to `out` (when given: else it only looks), one for each character, up to
// the end, the first fault or the first character that no byte stands for, whichever comes first; the rest is
// still checked for being UTF-8. With `brokenOff` (a read that failed part of the way) a sequence cut short by
// the end of the input is left out instead of being a fault.
Utf8Reading ReadUtf8(std::string_view utf8, std::string* out, bool brokenOff = false);

// Appends each CP437 byte as the UTF-8 of the character Cp437ToText gives it.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// A text from outside the program (a command-line argument) as CP437 bytes to show: well-formed UTF-8 character
// by character, each as the byte whose glyph it is, or '?' where none is; anything else as its bytes.
std::string ShownAsCp437(std::string_view text);

}  // namespace console
