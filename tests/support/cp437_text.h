// Readable expectations of screen text: UTF-8 in the test, CP437 bytes on the screen.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The CP437 bytes of a UTF-8 text of box and line glyphs ("╔══╗"); throws for a glyph CP437 lacks.
std::string Cp437(std::string_view utf8);

}  // namespace testing_support
