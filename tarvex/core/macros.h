// Macro texts: three-character decimal byte fields, each followed by one separator that is never read.
#pragma once

#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// Sends a macro to the printer channel. "NNN" (any case) sends the parameter; a macro beginning "999"
// sends nothing. A field or parameter outside 0 to 255 throws Failure 201 after the bytes before it went out.
void SendMacro(Program& p, std::string_view macro, std::string_view parameter);
// The START macro, once before the first printer output of the run (again after a configuration sets START).
// It counts as sent only when the printer took all its bytes; a printer failure on the way leaves it for the
// next print.
void SendStartMacroOnce(Program& p);
// The bytes a macro stands for, with the same rules; throws Failure 201 at a field outside 0 to 255.
std::string MacroBytes(std::string_view macro, std::string_view parameter, bool numericParameter);

}  // namespace tarvex
