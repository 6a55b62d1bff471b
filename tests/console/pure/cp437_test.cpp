#include "console/pure/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace console {
namespace {

TEST(Cp437, KnownGlyphs) {
  const struct {
    uint8_t byte;
    char32_t cp;
  } kCases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x0E, U'♫'}, {0x14, U'¶'}, {0x15, U'§'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x9E, U'₧'}, {0xA9, U'⌐'}, {0xB0, U'░'}, {0xC5, U'┼'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xE1, U'ß'},
      {0xE6, U'µ'}, {0xEA, U'Ω'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.cp);
  }
}

// Every byte but the blank 0x00 has a glyph of its own, and that glyph leads back to the byte.
TEST(Cp437, GlyphsAreDistinctAndInvert) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte " << b);
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second);
    EXPECT_EQ(UnicodeToCp437(cp), b);
  }
}

TEST(Cp437, InverseAlternatesAndMisses) {
  const struct {
    char32_t cp;
    int byte;
  } kCases[] = {
      {U'β', 0xE1}, {U'μ', 0xE6}, {U'\u2126', 0xEA}, {U'∑', 0xE4},  // the glyphs other tables use
      {0x00, -1},   {0x0A, -1},   {0x1B, -1},        {0x1F, -1},    {0x7F, -1},  // control codes are no glyph
      {0x85, -1},   {U'€', -1},   {U'中', -1},       {0x1F600, -1}, {0x110000, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(c.cp));
    EXPECT_EQ(UnicodeToCp437(c.cp), c.byte);
  }
}

// The table of text files: a bijection, with the controls as themselves and no alternates.
TEST(Cp437, TextTableIsABijection) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte " << b);
    const char32_t cp = Cp437ToText(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second);
    EXPECT_EQ(TextToCp437(cp), b);
    const char32_t expected = b < 0x80 ? char32_t(b) : Cp437ToUnicode(static_cast<uint8_t>(b));  // the screen's glyph
    EXPECT_EQ(cp, expected);
  }
  const struct {
    char32_t cp;
    int byte;
  } kCases[] = {
      {0x14, 20},   {U'¶', -1}, {U'§', -1},  {U'☺', -1}, {U'♫', -1}, {U'⌂', -1},  // glyphs of controls are no text
      {U'é', 130},  {U'è', 138}, {U'ß', 0xE1}, {U'½', 0xAB}, {U'╔', 0xC9}, {U'\u00A0', 0xFF},
      {U'β', -1},   {U'€', -1},  {U'中', -1},  {0x1F600, -1}, {0x110000, -1},  // no alternates, no other letters
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(c.cp));
    EXPECT_EQ(TextToCp437(c.cp), c.byte);
  }
}

TEST(Cp437, AppendUtf8) {
  std::string s;
  for (char32_t cp : {U'A', U'é', U'♫', U'\U0001F600', char32_t{0xD800}}) AppendUtf8(s, cp);
  EXPECT_EQ(s, "A\xC3\xA9\xE2\x99\xAB\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

}  // namespace
}  // namespace console
