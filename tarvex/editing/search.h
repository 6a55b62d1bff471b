// Search and replace of one word in the document.
#pragma once

#include <string>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// F5: the Search/Replace menu, the texts, the options, then the search.
void SearchCommand(Program& p);
// Shift-F5: the last search again, from the character after the cursor.
void RepeatSearch(Program& p);

// The text as option I compares it: a-z and the accented code page 437 letters ä ö ü é ñ å ç in upper case.
std::string FoldCase(std::string_view text);

}  // namespace tarvex
