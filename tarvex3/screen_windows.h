// The five windows of the front end, and the error box shown in one of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/pure/windows.h"
#include "tarvex3/frontend.h"

namespace tarvex3 {

// Frame character sets (CP437).
inline constexpr console::FrameChars kDoubleFrame = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC, 0};
// Double vertical sides with single horizontal ones.
inline constexpr console::FrameChars kMainWindowFrame = {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD, 0};
inline constexpr console::FrameChars kNoFrame = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};

// What the five windows are created from, with the colours now in force.
void FillWindowSpecs(const ColourTable& colours, ScreenWindows& w);

// Opens the full-screen window, then the help and error windows (hidden, with their titles).
void OpenFrontEndWindows(FrontEnd& fe);

// Shows the text and the number straight after it in the error window, centred across rows 18-21, beeps
// unless NOBEP is set and waits for ESC; then hides the box and goes back to the window that was on top.
void CodeErrorBox(FrontEnd& fe, std::string_view text, unsigned number);

}  // namespace tarvex3
