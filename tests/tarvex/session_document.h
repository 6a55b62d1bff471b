// The document random sessions start on.
#pragma once

#include <string_view>

namespace tarvex_test {

// Loaded at start in File and Screen mode: effect codes, a line longer than the screen, blank lines, and a
// marker without its partner (as in a file from elsewhere).
inline constexpr std::string_view kSessionDocument =
    "First \x14\x05\x14line with bold\x14\x10\x14 and more words to wrap\r\n"
    "\r\n"
    "a line that runs on past the right edge of the screen, and on, and on, until it has passed the eightieth "
    "column and the hundredth\r\n"
    "  indented \x14\x1cNNN\x14 text\r\n"
    "an open \x14" "code\r\n"
    "last\r\n";

}  // namespace tarvex_test
