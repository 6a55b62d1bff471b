// The File menu of the Options menu, and loading another configuration.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

void FileMenu(Program& p);
void LoadConfigCommand(Program& p);

}  // namespace tarvex
