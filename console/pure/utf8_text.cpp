/*
 * Converts between UTF-8 and code page 437 in both directions. DecodeUtf8Char validates one
 * multi-byte character, and ReadUtf8 and ShownAsCp437 call it only where a byte of 0x80 or more
 * begins one, passing ASCII through unchanged. The opposite direction, AppendCp437AsUtf8, copies
 * ASCII runs and looks up the upper 128 bytes in a table built once, on first use.
 */
#include "console/pure/utf8_text.h"

#include <array>
#include <cstdint>

#include "console/pure/cp437.h"

namespace console {

namespace {

uint8_t At(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The UTF-8 of the characters that bytes 128-255 stand for.
struct Encoded {
  char bytes[4];
  uint8_t length;
};
const std::array<Encoded, 128>& UpperHalfUtf8() {
  static const std::array<Encoded, 128> table = [] {
    std::array<Encoded, 128> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      std::string s;
      AppendUtf8(s, Cp437ToText(static_cast<uint8_t>(0x80 + i)));
      for (size_t k = 0; k < s.size(); ++k) t[i].bytes[k] = s[k];
      t[i].length = static_cast<uint8_t>(s.size());
    }
    return t;
  }();
  return table;
}

}  // namespace

// `s` must not be empty, since its first byte is read unchecked. The lead byte fixes the length
// and the first payload bits; C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9.
Utf8Char DecodeUtf8Char(std::string_view s) {
  const uint8_t b0 = At(s, 0);
  size_t length;
  uint8_t lo = 0x80, hi = 0xBF;  // the range of the second byte; it excludes overlong forms and surrogates
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {Utf8Char::kBroken, 1, 0};  // a continuation byte, or a byte that never occurs in UTF-8
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == s.size()) return {Utf8Char::kCutShort, i, 0};
    const uint8_t c = At(s, i);
    // The returned length `i` leaves out the offending byte, which may itself begin a character.
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return {Utf8Char::kBroken, i, 0};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {Utf8Char::kWhole, length, cp};
}

Utf8Reading ReadUtf8(std::string_view utf8, std::string* out, bool brokenOff) {
  Utf8Reading r;
  bool taking = out != nullptr;  // and every character so far had its byte
  bool placed = true;
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    size_t ascii = i;
    while (ascii < n && At(utf8, ascii) < 0x80) ++ascii;
    if (taking) out->append(utf8.substr(i, ascii - i));
    i = ascii;
    if (i == n) break;
    const Utf8Char c = DecodeUtf8Char(utf8.substr(i));
    if (c.status != Utf8Char::kWhole) {
      // Leaves `wellFormed` true, with the characters before the cut already in `out`.
      if (c.status == Utf8Char::kCutShort && brokenOff) break;
      r.wellFormed = false;
      // Malformed input overrides an unplaced character found earlier. Bytes already appended to
      // `out` stay there.
      r.unplacedAt = std::string_view::npos;
      r.unplaced = 0;
      return r;
    }
    r.multiByte = true;
    // `placed` is separate from `taking` so that the first unplaced character is recorded even
    // without `out`. After it nothing more is appended, ASCII included, but decoding goes on to
    // check the rest.
    if (placed) {
      const int byte = TextToCp437(c.cp);
      if (byte < 0) {
        r.unplacedAt = i;
        r.unplaced = c.cp;
        placed = taking = false;
      } else if (taking) {
        out->push_back(static_cast<char>(byte));
      }
    }
    i += c.length;
  }
  return r;
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  const std::array<Encoded, 128>& upper = UpperHalfUtf8();
  size_t i = 0;
  while (i < cp437.size()) {
    size_t ascii = i;
    while (ascii < cp437.size() && At(cp437, ascii) < 0x80) ++ascii;
    out.append(cp437.substr(i, ascii - i));
    i = ascii;
    for (; i < cp437.size() && At(cp437, i) >= 0x80; ++i) {
      const Encoded& e = upper[At(cp437, i) - 0x80];
      // `bytes` has no terminator, so the length must be passed.
      out.append(e.bytes, e.length);
    }
  }
}

std::string ShownAsCp437(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    if (At(text, i) < 0x80) {
      shown.push_back(text[i++]);
      continue;
    }
    const Utf8Char c = DecodeUtf8Char(text.substr(i));
    // One fault anywhere discards the partial conversion, so the result never mixes converted and
    // raw bytes.
    if (c.status != Utf8Char::kWhole) return std::string(text);  // not UTF-8: its bytes as they are
    const int byte = UnicodeToCp437(c.cp);
    shown.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    i += c.length;
  }
  return shown;
}

}  // namespace console
