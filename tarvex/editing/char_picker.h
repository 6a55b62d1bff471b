// F2: characters 127 to 254 of the PC character set, picked with the arrow keys and typed.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

void CharacterPicker(Program& p);

}  // namespace tarvex
