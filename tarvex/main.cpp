// tarvex: the typewriter-style word processor on a Linux terminal.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/environment.h"
#include "console/failure.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "tarvex/frame/program.h"
#include "tarvex/frame/recovery.h"
#include "tarvex/frame/startup.h"

int main(int argc, char** argv) {
  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail += ' ';
    commandTail += argv[i];
  }

  // A file that outgrows a size limit must fail its write (and be reported), not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  console::Environment env = console::Environment::Process();
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::Open(env);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvex: %s\n", e.what());
    return 1;
  }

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
  // Ended from outside: a changed document goes to a recovery file first, and once the terminal is the
  // shell's again, one line says where.
  auto endKeepingTheDocument = [&](int status) {
    const std::string message = tarvex::RecoveryMessage(tarvex::SaveForRecovery(program));
    terminal.reset();
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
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
  // The terminal goes back to the shell's screen; the farewell line stays there.
  terminal.reset();
  std::printf("Tarvex V2.3a\n");
  return 0;
}
