#include "tarvex/core/print_job.h"

#include "console/pure/failure.h"
#include "tarvex/core/macros.h"

namespace tarvex {

void SendAtOnce(Program& p, std::string_view macro, std::string_view parameter) {
  PrintOperation(p, [&] {
    // A macro that sends no bytes must not bring out the START macro.
    if (!macro.empty() && macro.substr(0, 3) != "999") SendStartMacroOnce(p);
    SendMacro(p, macro, parameter);
  });
}

void PrintOperation(Program& p, const std::function<void()>& print) {
  const bool startMacroSentBefore = p.printerState.startMacroSent;
  // A command's job that fails (a write refused, a non-zero exit) may have printed none of its bytes: a START
  // macro that went out in it counts as not sent. A device or a file that took bytes has them.
  const auto forgetStartMacroOfFailedCommand = [&] {
    if (p.printer.target().kind == console::PrinterTarget::Kind::Command)
      p.printerState.startMacroSent = startMacroSentBefore;
  };
  try {
    print();
  } catch (const console::Failure&) {
    p.printer.Close();
    forgetStartMacroOfFailedCommand();
    throw;
  }
  try {
    p.printer.EndJob();
  } catch (const console::Failure&) {
    forgetStartMacroOfFailedCommand();
    throw;
  }
}

}  // namespace tarvex
