// DOS text: lines end at CR LF (also a lone CR or LF); byte 26 ends the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

inline constexpr char kEndOfText = 26;

std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace tarvex
