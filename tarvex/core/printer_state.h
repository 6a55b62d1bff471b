// What printing remembers across print operations.
#pragma once

namespace tarvex {

struct PrinterState {
  bool startMacroSent = false;  // the START macro has gone out; a configuration with START clears it
};

}  // namespace tarvex
