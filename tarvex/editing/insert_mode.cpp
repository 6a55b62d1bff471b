/*
 * Flips the insert setting and redraws its word at once.
 */
#include "tarvex/editing/insert_mode.h"

#include "tarvex/screen/screen_layout.h"

namespace tarvex {

void ToggleInsert(Program& p) {
  p.settings.insertMode = !p.settings.insertMode;
  ShowInsertWord(p);
}

}  // namespace tarvex
