// tarvex3: the version 3 front end on a Linux terminal.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/environment.h"
#include "console/platform/program_start.h"
#include "console/platform/setup_dirs.h"
#include "console/platform/terminal.h"
#include "console/pure/failure.h"
#include "console/pure/windows.h"
#include "setup_paths.h"
#include "tarvex3/frontend.h"
#include "tarvex3/main_screen.h"
#include "version.h"

namespace {

constexpr std::string_view kVersion = "tarvex3 " TARVEX3_VERSION "\n";
constexpr std::string_view kHelp =
    "usage: tarvex3 [/C=NAME] [FILE ...]\n"
    "       tarvex3 --help | --version\n"
    "The front end of Tarvex " TARVEX3_VERSION ": its screen, configuration and menus. It runs\n"
    "full-screen on a terminal of at least 80 x 24; File, Quit ends it.\n"
    "\n"
    "  /C=NAME    read NAME.CFG instead of VARN.CFG (or /c=NAME; cut to 8\n"
    "             characters; the last one wins)\n"
    "  FILE       a file name shown in capitals in the main window (the first\n"
    "             and the last one given)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VARN       the prefix of the configuration file (its name in any case),\n"
    "             used as it is: end it with / (set and empty: the current\n"
    "             directory)\n"
    "  ESCDELAY   milliseconds after which a lone ESC is the ESC key (25)\n"
    "\n";
constexpr std::string_view kHelpEnd = "The manual: man tarvex3 (in the source tree: man -l man/tarvex3.1).\n";

// The help with the places of the configuration file as this program finds them.
std::string Help() {
  std::string installed = console::DirectoryBesideProgram(setup_paths::kSetupPlaces.besideProgram);
  if (installed.empty()) installed = "PREFIX/share/tarvex/examples/epson9/";
  return std::string(kHelp) +
         "Without VARN, VARN.CFG (or NAME.CFG) is read from the first of these\n"
         "directories that holds it:\n"
         "  1. $XDG_CONFIG_HOME/tarvex/, by default ~/.config/tarvex/ (your own set-up)\n"
         "  2. the installed example for Epson 9-pin printers:\n"
         "     " + installed + "\n"
         "  3. the current directory\n"
         "\n" + std::string(kHelpEnd);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version; any other command line, even one that begins with '-', is the program's own.
  if (const int status = console::AnswerStandardOption(argc, argv, Help(), kVersion); status >= 0) return status;

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  console::Environment env = console::Environment::Process();
  std::unique_ptr<console::TerminalConsole> terminal = console::OpenTerminalOrExplain(env, "tarvex3");
  if (!terminal) return 1;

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
    // Asked to end by a signal: there is no document to keep; the terminal is given back on the way out,
    // with no later signal changing how it ends.
    console::HoldEndingSignals();
    return 128 + ended.signal();
  }
  // The terminal goes back to the shell's screen; the product name stays there.
  terminal.reset();
  std::printf("%s\n", std::string(tarvex3::kFarewell).c_str());
  return 0;
}
