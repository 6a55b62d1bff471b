// Embedded effect codes: inserting one into a line.
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

// Inserts marker, code byte, payload, marker before position `pos` of the line; returns the position just
// after the new code (the display column is unchanged).
int InsertEffectCode(std::string& line, int pos, int codeByte, std::string_view payload);

}  // namespace tarvex
