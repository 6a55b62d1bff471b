// The Printer menu's control commands and the user-code command of the Options menu.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Printer menu items, in menu order. Line feed, form feed and reset go out at once in every mode; the
// others ask for a value (with a help box first, except line spacing).
void LineFeedCommand(Program& p);
void FormFeedCommand(Program& p);
void CharacterSetCommand(Program& p);
void LineSpacingCommand(Program& p);
void MicroSpacingCommand(Program& p);
void PageLengthCommand(Program& p);
void ResetPrinterCommand(Program& p);

// Options "User codes": decimal codes typed one by one, sent at once in Line mode or stored as a code.
void UserCodesCommand(Program& p);

}  // namespace tarvex
