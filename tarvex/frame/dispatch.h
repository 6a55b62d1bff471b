// The key dispatch of the main loop.
#pragma once

#include <cstdint>

#include "tarvex/core/program.h"

namespace tarvex {

struct KeyEvent;

void ExtendedKeyCommand(Program& p, uint16_t scanCode);
void ControlKeyCommand(Program& p, uint16_t code);
// Extended keys, control keys, and printable characters (digits included) to typing.
void DispatchKey(Program& p, const KeyEvent& key);

}  // namespace tarvex
