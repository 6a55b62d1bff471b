// What every full-screen program does before it takes the terminal (answer --help and --version, say in one
// line why it cannot run when there is no terminal) and after it has given it back (a last line).
#pragma once

#include <memory>
#include <string_view>

#include "console/platform/environment.h"
#include "console/platform/terminal.h"

namespace console {

// The only options are these two words, each alone on the command line; any other command line keeps its
// meaning to the program. Writes the text asked for to standard output and returns the exit status (1 when
// it could not be written), or -1 when the command line is the program's.
int AnswerStandardOption(int argc, char** argv, std::string_view help, std::string_view version);

// One line to standard error for a program on its way out (a newline is added), given up after
// kRestoreDeadlineMs should standard error be a terminal or a pipe that does not read. Written as it is:
// what came from outside is to be made visible first (VisibleBytes).
void SayOnTheWayOut(std::string_view line);

// The terminal, or none after one line on standard error that says why and points to `program --help`
// (started in a pipe, a script or a service).
std::unique_ptr<TerminalConsole> OpenTerminalOrExplain(const Environment& env, std::string_view program);

}  // namespace console
