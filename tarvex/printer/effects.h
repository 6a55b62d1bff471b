// Printer effects from the Fonts menu and named macros from the library file VARN.MAC.
#pragma once

#include <string_view>

#include "tarvex/core/codes.h"
#include "tarvex/core/program.h"

namespace tarvex {

inline constexpr std::string_view kMacroLibraryName = "VARN.MAC";

// The code bytes of effect 1 to 11 switched on and off (EffectCode in codes.h).
int EffectOnCode(int effect);
int EffectOffCode(int effect);

// Effect 1 to 11 on or off: sent at once in Line mode, an embedded code at the cursor otherwise (the cursor's
// column does not change).
void EffectCommand(Program& p, int effect, bool on);
// An embedded code at the cursor of the current line (File and Screen mode); the line is redrawn.
void InsertCodeAtCursor(Program& p, Code code, std::string_view payload);
// Asks for a macro name (" Print Macro ") and uses the first VARN.MAC line that begins with it: sent at once
// in Line mode, inserted as a MACRO code otherwise. Returns false when the name box was left with ESC.
bool NamedMacroCommand(Program& p);
// What printing does for one embedded code: the macro it stands for, with its parameter.
void PrintCode(Program& p, int codeByte, std::string_view payload);

}  // namespace tarvex
