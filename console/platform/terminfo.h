// What the terminfo database says of a terminal type.
#pragma once

#include <string>

namespace console {

// Whether a terminal of type `term` ($TERM) fills the cells it blanks with the pen's background (the
// boolean capability bce). A type that the database does not know, or none, counts as without.
bool TerminalHasBackColourErase(const std::string& term);

}  // namespace console
