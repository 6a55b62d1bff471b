/*
 * Frames printer output as jobs, with SendAtOnce running its macros inside PrintOperation.
 */
#include "tarvex/core/print_job.h"

#include "console/failure.h"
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
  try {
    print();
  } catch (const console::Failure&) {
    p.printer.Close();
    throw;
  }
  p.printer.EndJob();
}

}  // namespace tarvex
