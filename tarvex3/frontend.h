// The records of one run of the front end, and the context that hands them to every procedure.
//
// Each record is created once, by main or by a test, in a fixed order; FrontEnd holds references only.
#pragma once

#include <cstdint>
#include <string>

#include "console/platform/environment.h"
#include "console/pure/console.h"
#include "console/pure/windows.h"
#include "tarvex3/keyboard.h"
#include "tarvex3/menu_tree.h"
#include "tarvex3/settings.h"

namespace tarvex3 {

// Where the run is: the banner, the main screen (the menu tree is entered from it), or ended by Quit.
enum class Phase : uint8_t { Starting, Banner, MainScreen, Ended };

struct StartupState {
  std::string homeDir;     // the value of VARN, empty when it is not set
  std::string configPath;  // the configuration file to read, in capitals
  std::string firstFile;   // file names from the command line, in capitals
  std::string secondFile;
  uint16_t configError = 0;  // the failure number of opening the configuration file, 0 when it opened
  uint16_t commandCode = 0;  // the last code the menu tree returned
  Phase phase = Phase::Starting;
};

// The five windows of the front end: what each is created from (with the colours in force) and its handle.
struct ScreenWindows {
  console::WindowSpec fullSpec;
  console::WindowSpec helpSpec;
  console::WindowSpec errorSpec;
  console::WindowSpec bannerSpec;
  console::WindowSpec mainSpec;
  console::WindowHandle full;
  console::WindowHandle help;
  console::WindowHandle error;
  console::WindowHandle banner;
  console::WindowHandle main;
};

struct FrontEnd {
  console::Console& con;
  const console::Environment& env;
  console::TextWindows& windows;
  KeyboardState& keyboard;
  FrontEndSettings& settings;
  ColourTable& colours;
  StartupState& startup;
  ScreenWindows& screenWindows;
  MenuState& menus;
};

}  // namespace tarvex3
