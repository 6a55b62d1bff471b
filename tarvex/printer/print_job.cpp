/*
 * Runs a callback that prints, and ends the job only when it returns normally.
 */
#include "tarvex/printer/print_job.h"

#include "console/failure.h"

namespace tarvex {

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
