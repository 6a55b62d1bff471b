// One print operation: its bytes form one job of the printer channel.
#pragma once

#include <functional>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// A macro that goes to the printer at once (an effect or control in Line mode, line feed, form feed, reset,
// user codes): the START macro first when it has not gone out yet, and a job of its own.
void SendAtOnce(Program& p, std::string_view macro, std::string_view parameter);

// Runs `print`, then ends the job (a command printer gets its end of input and is checked). A failure on the
// way closes the channel without a check, so the next operation starts afresh, and goes on to the caller.
// When a command's job fails, a START macro sent in it counts as not sent.
void PrintOperation(Program& p, const std::function<void()>& print);

}  // namespace tarvex
