// Search and replace of one word in the document.
#pragma once

#include "tarvex/frame/program.h"

namespace tarvex {

// F5: the Search/Replace menu, the texts, the options, then the search.
void SearchCommand(Program& p);
// Shift-F5: the last search again, from the character after the cursor.
void RepeatSearch(Program& p);

}  // namespace tarvex
