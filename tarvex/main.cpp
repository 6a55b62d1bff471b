// tarvex: the typewriter-style word processor on a Linux terminal.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/platform/environment.h"
#include "console/platform/printer.h"
#include "console/platform/program_start.h"
#include "console/platform/setup_dirs.h"
#include "console/platform/terminal.h"
#include "console/pure/failure.h"
#include "setup_paths.h"
#include "tarvex/core/program.h"
#include "tarvex/frame/recovery.h"
#include "tarvex/frame/startup.h"
#include "tarvex/menus/document_lock.h"
#include "version.h"

namespace {

constexpr std::string_view kVersion = "tarvex " TARVEX_VERSION "\n";
constexpr std::string_view kHelp =
    "usage: tarvex [DOCUMENT]\n"
    "       tarvex --help | --version\n"
    "A typewriter-style word processor for dot-matrix printers. It runs full-screen\n"
    "on a terminal of at least 80 x 24 and prints through the ports LPT1: to LPT3:.\n"
    "\n"
    "  DOCUMENT   a document loaded at start, unless the start mode is Line mode: the\n"
    "             rest of the command line, found whatever its case; a new file is\n"
    "             started empty and created with the name as typed on Save text\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VARN                 the prefix of VARN.CFG and VARN.MAC as it is: end it with\n"
    "                       / (set and empty: the current directory)\n"
    "  VARN_LPT1..VARN_LPT3 where LPT1: to LPT3: go: a device, |command, a FIFO or a\n"
    "                       file (unset: /dev/lp0 to /dev/lp2)\n"
    "  COMSPEC, SHELL       the command shell of Shift-F2 (neither: /bin/sh)\n"
    "  ESCDELAY             milliseconds after which a lone ESC is the ESC key (25)\n"
    "  TARVEX_CHARSET       how document files are read: auto (the default: UTF-8\n"
    "                       when a file begins with the byte order mark or holds a\n"
    "                       letter beyond ASCII, else DOS text), utf-8 (every valid\n"
    "                       UTF-8 file, and new documents too), cp437 (DOS text)\n"
    "\n"
    "Documents are saved in the form they were read in: DOS text (the bytes, CR LF)\n"
    "or UTF-8 (the same line ends and byte order mark). A UTF-8 file with a\n"
    "character code page 437 lacks (the euro sign, emoji) is not loaded.\n"
    "\n";
constexpr std::string_view kHelpEnd = "The manual: man tarvex (in the source tree: man -l man/tarvex.1).\n";

// The help with the places of the setup files as this program finds them.
std::string Help() {
  std::string installed = console::DirectoryBesideProgram(setup_paths::kSetupPlaces.besideProgram);
  if (installed.empty()) installed = "PREFIX/share/tarvex/examples/epson9/";
  return std::string(kHelp) +
         "Without VARN, VARN.CFG and VARN.MAC are read from the first of these directories\n"
         "that holds a VARN.CFG:\n"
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

  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail += ' ';
    commandTail += argv[i];
  }

  // A file that outgrows a size limit must fail its write (and be reported), not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  console::Environment env = console::Environment::Process();
  std::unique_ptr<console::TerminalConsole> terminal = console::OpenTerminalOrExplain(env, "tarvex");
  if (!terminal) return 1;

  console::PrinterChannel printer(env);
  tarvex::Settings settings;
  tarvex::ModeState modes;
  tarvex::Document doc;
  tarvex::Cursor cursor;
  tarvex::BlockState block;
  tarvex::SearchSettings search;
  tarvex::PrinterState printerState;
  tarvex::Session session;
  tarvex::MenuState menus;
  tarvex::Pen pen;
  tarvex::Program program{*terminal, env,    printer,      settings, modes, doc,   cursor,
                          block,     search, printerState, session,  menus, pen};
  // Ended from outside: a changed document goes to a recovery file first, with no further signal able to
  // stop it (only SIGKILL), and nothing written to the terminal before it; then the terminal is given back
  // (within a deadline, should it not read) and one line says where the file is.
  auto endKeepingTheDocument = [&](int status) {
    console::HoldEndingSignals();
    const std::string message = tarvex::RecoveryMessage(tarvex::SaveForRecovery(program));
    tarvex::ReleaseDocumentLock(program);
    terminal.reset();
    if (!message.empty()) console::SayOnTheWayOut(message);
    return status;
  };
  try {
    tarvex::Startup(program, commandTail);
    tarvex::MainLoop(program);
  } catch (const console::Terminated& ended) {
    return endKeepingTheDocument(128 + ended.signal());
  } catch (const console::InputClosed&) {
    // The terminal is gone: nothing can be shown or asked any more.
    return endKeepingTheDocument(1);
  }
  tarvex::ReleaseDocumentLock(program);
  // The terminal goes back to the shell's screen; the farewell line stays there.
  terminal.reset();
  std::printf("Tarvex V" TARVEX_VERSION "\n");
  return 0;
}
