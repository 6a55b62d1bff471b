/*
 * Lends the cleared screen to an interactive command interpreter and redraws the working screen
 * before reporting a failed start.
 */
#include "tarvex/frame/command_shell.h"

#include "console/platform/shell.h"
#include "console/pure/failure.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

void CommandShell(Program& p) {
  HideCursor(p);
  ClearScreen(p);
  int status = p.con.RunInteractive(console::CommandInterpreter(p.env));
  DrawScreen(p);
  RefreshWindow(p, RulerRow::Keep);
  // Only a negative status throws; zero or a positive one is ignored.
  if (status < 0) throw console::Failure(console::failure::kFileNotFound, "command interpreter not started");
}

}  // namespace tarvex
