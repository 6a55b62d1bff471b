/*
 * Handles the two steps before the terminal is taken: a standard option yields an exit status, and
 * a failed open becomes one line on standard error and a null pointer.
 */
#include "console/program_start.h"

#include <cstdio>
#include <exception>
#include <string>

#include "console/visible_bytes.h"

namespace console {

int AnswerStandardOption(int argc, char** argv, std::string_view help, std::string_view version) {
  if (argc != 2) return -1;
  const std::string_view arg = argv[1];
  const std::string_view* text = arg == "--help" ? &help : arg == "--version" ? &version : nullptr;
  if (text == nullptr) return -1;
  const bool written = std::fwrite(text->data(), 1, text->size(), stdout) == text->size();
  // The flush comes first in the test, so it runs even after a short fwrite; buffered text may
  // fail only here.
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

std::unique_ptr<TerminalConsole> OpenTerminalOrExplain(const Environment& env, std::string_view program) {
  try {
    return TerminalConsole::Open(env);
  } catch (const std::exception& e) {
    // A string_view need not end in a NUL, which %s requires.
    const std::string name(program);
    std::fprintf(stderr, "%s: %s (a full-screen program: see %s --help)\n", name.c_str(),
                 VisibleBytes(e.what()).c_str(), name.c_str());
    return nullptr;
  }
}

}  // namespace console
