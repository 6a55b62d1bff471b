#include "console/pure/visible_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

using namespace std::string_literals;

TEST(VisibleBytes, ControlsBecomeVisibleAndOtherTextStays) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"/home/me/LETTER.TXT.SAV", "/home/me/LETTER.TXT.SAV"},
      {"", ""},
      // A title set and the screen cleared, as a file name can carry them.
      {"\x1b]0;PWNED\a\x1b[2J.TXT", "\\x1b]0;PWNED\\x07\\x1b[2J.TXT"},
      {"a\tb\r\nc"s + '\0' + "d\x7f", "a\\x09b\\x0d\\x0ac\\x00d\\x7f"},
      {"back\\slash", "back\\\\slash"},
      // UTF-8 stays, the C1 controls (U+0080-U+009F; U+009B is CSI) do not.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b" "2J \xc2\x80 \xc2\x9f \xc2\xa0", "\\xc2\\x9b2J \\xc2\\x80 \\xc2\\x9f \xc2\xa0"},
      // Bytes that are not UTF-8 (a lone 0x9B is CSI to an 8-bit terminal), overlong and cut-off forms.
      {"\x9b" "2J", "\\x9b2J"},
      {"\xc0\x9b \xe0\x80\x80 \xed\xa0\x80", "\\xc0\\x9b \\xe0\\x80\\x80 \\xed\\xa0\\x80"},
      {"\xe2\x82", "\\xe2\\x82"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      // CP437 bytes of a DOS name are not UTF-8.
      {"caf\x82.TXT", "caf\\x82.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(VisibleBytes(c.in), c.out);
  }
}

}  // namespace
}  // namespace console
