// From the command line to the window descriptions: paths, defaults, the configuration, the menus.
#pragma once

#include <string>
#include <vector>

#include "tarvex3/frontend.h"

namespace tarvex3 {

// The command-line arguments in order (without the program name).
void StartUp(FrontEnd& fe, const std::vector<std::string>& args);

// A-Z for a-z; every other byte stays as it is.
std::string UpperCase(std::string text);

}  // namespace tarvex3
