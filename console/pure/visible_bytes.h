// Text from outside (a file name, a system message) made safe to write to a terminal outside the screen
// model, that is to standard error or straight to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace console {

// `bytes` with every control in a visible form, so that none of them can move the cursor, set a title or
// clear the screen: C0 controls (0x00-0x1F), DEL (0x7F), the C1 controls (U+0080-U+009F) and bytes that are
// not UTF-8 each become \xHH for each of their bytes (lower-case hex); a backslash becomes \\ so that the form
// cannot be mistaken. Every other UTF-8 character stays as it is: the terminal is taken to be UTF-8, as the
// screen is drawn in it.
std::string VisibleBytes(std::string_view bytes);

}  // namespace console
