// The error box and the error traps: no failure stops the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tarvex/core/program.h"
#include "tarvex/screen/box.h"

namespace tarvex {

// The error box for a message of `length` characters: rows 18 to 21, its columns centred on the message.
Box ErrorBoxFor(int length);

// Shows the message in a box on rows 18 to 21, sounds (unless NOBEP) and waits for ESC.
void ErrorBox(Program& p, std::string_view message);
// "UNDOCUMENTED ERROR " + " n" + " write to me! ".
std::string UndocumentedMessage(int failureNumber);
// The general trap: the failure reported, the screen redrawn. A failure while it runs is not reported again.
void GeneralTrap(Program& p, int failureNumber);
// Runs a file operation under its own trap: a failure inside it (files close as the operation unwinds) shows
// `message` and ends the operation. Returns true when the operation ended normally.
bool RunFileOperation(Program& p, std::string_view message, const std::function<void()>& operation);

}  // namespace tarvex
