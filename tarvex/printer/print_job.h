// One print operation: its bytes form one job of the printer channel.
#pragma once

#include <functional>

#include "tarvex/frame/program.h"

namespace tarvex {

// Runs `print`, then ends the job (a command printer gets its end of input and is checked). A failure on the
// way closes the channel without a check, so the next operation starts afresh, and goes on to the caller.
void PrintOperation(Program& p, const std::function<void()>& print);

}  // namespace tarvex
