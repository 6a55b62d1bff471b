// The international character sets of ESC R n: each replaces 12 ASCII characters with national ones.
#pragma once

#include <cstdint>
#include <string_view>

namespace preview {

inline constexpr int kNationCount = 13;  // 0 USA ... 12 Latin America

// The set's name ("Germany"), for the listing; n must be below kNationCount.
std::string_view NationName(int nation);
// The character that byte `ch` prints in the set: a national letter for the 12 replaced positions,
// otherwise 0 (the byte prints as itself).
char32_t NationalChar(int nation, uint8_t ch);

}  // namespace preview
