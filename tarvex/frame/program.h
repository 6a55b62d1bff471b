// The records of one run of tarvex, and the context that hands them to every procedure.
//
// Each record is created once, by main or by a test, in a fixed order; Program holds references only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/environment.h"
#include "console/printer.h"
#include "tarvex/editing/block_state.h"
#include "tarvex/editing/document.h"
#include "tarvex/frame/settings.h"
#include "tarvex/printer/printer_state.h"

namespace tarvex {

enum Mode { kLineMode = 1, kFileMode = 2, kScreenMode = 3 };

struct ModeState {
  int mode = kScreenMode;
  int windowTop = 4;
  int windowRows = 19;
};

// The document set aside while Line mode is active.
struct SavedDocument {
  std::vector<std::string> lines;  // lines 1 to count, at index 0 to count - 1
  int count = 0;
};

struct Session {
  std::string loadName;                       // the file for Load text and the default for Save
  std::optional<SavedDocument> savedDocument;
  bool trapActive = false;                    // the general trap is showing a failure
};

// The colours that text written now appears in (set by DrawBox and the drawing operations).
struct Pen {
  uint8_t attr = 0x07;
};

struct Program {
  console::Console& con;
  const console::Environment& env;
  console::PrinterChannel& printer;
  Settings& settings;
  ModeState& modes;
  Document& doc;
  Cursor& cursor;
  BlockState& block;
  PrinterState& printerState;
  Session& session;
  Pen& pen;
};

}  // namespace tarvex
