// tarvex3: the version 3 front end on a Linux terminal.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "console/environment.h"
#include "console/failure.h"
#include "console/terminal.h"
#include "console/windows.h"
#include "tarvex3/frontend.h"
#include "tarvex3/main_screen.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  console::Environment env = console::Environment::Process();
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::Open(env);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvex3: %s\n", e.what());
    return 1;
  }

  console::TextWindows windows(terminal->screen());
  tarvex3::KeyboardState keyboard;
  tarvex3::FrontEndSettings settings{};
  tarvex3::ColourTable colours{};
  tarvex3::StartupState startup;
  tarvex3::ScreenWindows screenWindows;
  tarvex3::MenuState menus;
  tarvex3::FrontEnd fe{*terminal, env, windows, keyboard, settings, colours, startup, screenWindows, menus};
  try {
    tarvex3::RunFrontEnd(fe, args);
  } catch (const console::InputClosed&) {
    // The terminal is gone: nothing can be shown or asked any more.
    return 1;
  } catch (const console::Terminated& ended) {
    // Asked to end by a signal: there is no document to keep; the terminal is given back on the way out.
    return 128 + ended.signal();
  }
  // The terminal goes back to the shell's screen; the product name stays there.
  terminal.reset();
  std::printf("%s\n", std::string(tarvex3::kFarewell).c_str());
  return 0;
}
