#include "tarvex/editing/search.h"

namespace tarvex {

void SearchCommand(Program&) {}
void RepeatSearch(Program&) {}

}  // namespace tarvex
