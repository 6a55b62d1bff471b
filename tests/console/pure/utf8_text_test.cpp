/*
 * Checks the conversion between UTF-8 and CP437 in both directions. ReadUtf8 is strict: it reports
 * whether the bytes are well-formed and where the first character without a CP437 byte stands.
 * AppendCp437AsUtf8 is its inverse for all 256 bytes, and ShownAsCp437 is the lenient form for
 * display, which gives a result for such names too.
 */
#include "console/pure/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

using namespace std::string_literals;
constexpr size_t kNone = std::string_view::npos;

TEST(Utf8Text, Reading) {
  const struct {
    const char* name;
    std::string in;
    // Says that the input stopped early. A sequence cut short at the very end is then dropped
    // instead of making the text malformed; a broken one further inside still does.
    bool brokenOff;
    bool wellFormed, multiByte;
    // A byte offset into the input, not a character count: in "ab", n with tilde, euro, the euro
    // starts at 4 because the n takes two bytes. Malformed text reports kNone even when such a
    // character came before the fault.
    size_t unplacedAt;
    std::string out;  // when well-formed
  } kCases[] = {
      {"ASCII and controls", "a\r\n\x14\x1A\0z"s, false, true, false, kNone, "a\r\n\x14\x1A\0z"s},
      {"accents", "Caf\xC3\xA9 cr\xC3\xA8me", false, true, true, kNone, "Caf\x82 cr\x8Ame"},
      {"box drawing", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x96\x91", false, true, true, kNone, "\xC9\xCD\xBB\xB0"},
      {"euro: the text before it", "ab\xC3\xB1\xE2\x82\xAC" "c\xC3\xA9", false, true, true, 4, "ab\xA4"},
      {"pilcrow is not the marker", "x\xC2\xB6", false, true, true, 1, "x"},
      {"four-byte character", "\xF0\x9F\x98\x80", false, true, true, 0, ""},
      {"a DOS byte", "Caf\x82", false, false, false, kNone, ""},
      {"euro, then a fault: not UTF-8", "\xE2\x82\xAC \xFF", false, false, true, kNone, ""},
      {"overlong", "\xC0\xAF", false, false, false, kNone, ""},
      {"surrogate", "\xED\xA0\x80", false, false, false, kNone, ""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, false, false, kNone, ""},
      {"stray continuation", "a\x80", false, false, false, kNone, ""},
      {"cut short", "a\xC3", false, false, false, kNone, ""},
      {"cut short by a failed read", "a\xC3\xA9\xE2\x95", true, true, true, kNone, "a\x82"},
      {"broken inside, not at the end", "a\xE2\x95" "b", true, false, false, kNone, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const Utf8Reading r = ReadUtf8(c.in, &out, c.brokenOff);
    // A null output only examines the text and must reach the same verdict.
    const Utf8Reading look = ReadUtf8(c.in, nullptr, c.brokenOff);
    EXPECT_EQ(look.wellFormed, r.wellFormed);
    EXPECT_EQ(look.unplacedAt, r.unplacedAt);
    EXPECT_EQ(r.wellFormed, c.wellFormed);
    EXPECT_EQ(r.multiByte, c.multiByte);
    EXPECT_EQ(r.unplacedAt, c.unplacedAt);
    if (c.wellFormed) {
      EXPECT_EQ(out, c.out);
    }
  }
}

// Every byte written and read back is itself.
TEST(Utf8Text, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8;
  AppendCp437AsUtf8(utf8, all);
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
  EXPECT_EQ(utf8.substr(128, 6), "\xC3\x87\xC3\xBC\xC3\xA9");  // Ç ü é
  std::string back;
  const Utf8Reading r = ReadUtf8(utf8, &back);
  EXPECT_TRUE(r.Placed());
  EXPECT_EQ(back, all);
}

// A character without a CP437 glyph becomes one question mark, however many bytes it took: the
// euro and the Chinese character, three bytes each, give two. Glyphs at control positions are
// accepted here, such as the note at 0x0E, whereas ReadUtf8 leaves the pilcrow unplaced.
TEST(Utf8Text, ShownAsCp437) {
  const struct {
    std::string in, shown;
  } kCases[] = {
      {"notes.txt", "notes.txt"},
      {"caf\xC3\xA9.txt", "caf\x82.txt"},
      {"\xE2\x99\xAB \xCE\xB2", "\x0E \xE1"},  // the glyphs of the screen: a note, beta as sharp s
      {"\xE2\x82\xAC\xE4\xB8\xAD.txt", "??.txt"},
      {"caf\x82.txt", "caf\x82.txt"},  // not UTF-8: its bytes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ShownAsCp437(c.in), c.shown);
  }
}

}  // namespace
}  // namespace console
