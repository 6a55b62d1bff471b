// What search and replace remember between F5 and Shift-F5.
#pragma once

#include <string>

namespace tarvex {

struct SearchSettings {
  int lastCommand = 0;  // 0 none or cancelled, 1 Search, 2 Replace; also the F5 menu's highlighted item
  std::string searchText;
  std::string replaceText;
  bool wholeWords = false;  // W
  bool ignoreCase = false;  // I
  bool noQuery = false;     // N
  bool fromTop = false;     // G
};

}  // namespace tarvex
