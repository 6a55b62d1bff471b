// What every full-screen program does before it takes the terminal: answer --help and --version, and say in
// one line why it cannot run when there is no terminal.
#pragma once

#include <memory>
#include <string_view>

#include "console/environment.h"
#include "console/terminal.h"

namespace console {

// The only options are these two words, each alone on the command line; any other command line keeps its
// meaning to the program. Writes the text asked for to standard output and returns the exit status (1 when
// it could not be written), or -1 when the command line is the program's.
int AnswerStandardOption(int argc, char** argv, std::string_view help, std::string_view version);

// The terminal, or none after one line on standard error that says why and points to `program --help`
// (started in a pipe, a script or a service).
std::unique_ptr<TerminalConsole> OpenTerminalOrExplain(const Environment& env, std::string_view program);

}  // namespace console
