#include "console/platform/terminfo.h"

// <term.h> defines a macro for every capability name: it stays inside this file.
#include <curses.h>
#include <term.h>

namespace console {

bool TerminalHasBackColourErase(const std::string& term) {
  if (term.empty()) return false;
  TERMINAL* const before = cur_term;
  int status = 0;
  // No file descriptor: the size is not asked for, and nothing is written anywhere on failure.
  if (setupterm(term.c_str(), -1, &status) != OK) {
    set_curterm(before);
    return false;
  }
  const int flag = tigetflag(const_cast<char*>("bce"));
  TERMINAL* const loaded = set_curterm(before);
  del_curterm(loaded);
  return flag > 0;
}

}  // namespace console
