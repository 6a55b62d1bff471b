// The program body: the banner, the main screen with its key loop, and the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvex3/frontend.h"
#include "version.h"

namespace tarvex3 {

inline constexpr std::string_view kBannerText = "  Tarvex " TARVEX3_VERSION;
inline constexpr std::string_view kModeText = "*** Operating in Screen Mode ***";
inline constexpr std::string_view kAnyKeyText = "Press any key to continue";
inline constexpr std::string_view kStatusLine =
    " [ESC] for menu                               Col:      Line:                   ";
inline constexpr std::string_view kConfigErrorText = " Error reading configuration file: #";
inline constexpr std::string_view kFarewell = "Tarvex " TARVEX3_VERSION;
static_assert(kStatusLine.size() == 80);
static_assert(kStatusLine.substr(46, 4) == "Col:" && kStatusLine.substr(56, 5) == "Line:");
static_assert(kConfigErrorText.size() == 36);

// The whole run: start-up, banner, main screen, key loop, end.
void RunFrontEnd(FrontEnd& fe, const std::vector<std::string>& args);

// The banner and its wait for a key; afterwards the full-screen window is blank.
void ShowBanner(FrontEnd& fe);
// The status line, the main window, the configuration error if any, and the two file names.
void ShowMainScreen(FrontEnd& fe);
// Keys until the menu tree returns Quit. Every key but ESC does nothing.
void MainKeyLoop(FrontEnd& fe);
// The main window goes and the screen is left blank but for the product name and version on its top line.
void EndFrontEnd(FrontEnd& fe);

}  // namespace tarvex3
