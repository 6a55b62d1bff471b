// The names of the embedded effect code bytes, as the user sees them.
#pragma once

#include <string_view>

namespace tarvex {

// The name of code byte n (1 to 32); "NULL" for 20 and 26, which are never code bytes, and for any byte
// outside 1 to 32 (possible only in a file written elsewhere).
std::string_view CodeName(int codeByte);

}  // namespace tarvex
