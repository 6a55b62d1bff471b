/*
 * Runs the real start-up and main loop without a terminal, on scripted keys and files in a
 * temporary directory. Start queues its keys, calls Startup and goes on into the main loop; Run
 * and Type queue more input and enter that loop again with the state the last call left, so Start
 * has to come first. When the keys run out, the console throws ScriptEnd, which ends the call
 * quietly and leaves the screen, document and cursor ready for checks. The two checking functions
 * return an empty text when all is well.
 */
#include "tests/tarvex/harness.h"

#include <stdexcept>

#include "tarvex/core/effect_text.h"
#include "tarvex/frame/startup.h"
#include "tarvex/menus/document_lock.h"

namespace tarvex_test {

namespace {
// Points every file the program uses into the test's directory. Values in `extra` replace these
// defaults, and kUnset removes a variable altogether.
std::map<std::string, std::string> Variables(const testing_support::TempDir& dir,
                                             std::map<std::string, std::string> extra) {
  std::map<std::string, std::string> vars = {
      {"VARN", dir.path() + "/"},
      {"VARN_LPT1", dir.File("LPT1.PRN")},
      {"VARN_LPT2", dir.File("LPT2.PRN")},
      {"VARN_LPT3", dir.File("LPT3.PRN")},
      {"COMSPEC", "/bin/sh"},
  };
  for (auto& [k, v] : extra) {
    if (v == kUnset)
      vars.erase(k);
    else
      vars[k] = v;
  }
  return vars;
}
}  // namespace

// The members are built in the order the class declares them: `dir` has to exist before `env`,
// `env` before `printer`, and `p`, which ties them together, comes last.
Harness::Harness(std::string_view config, std::map<std::string, std::string> extraEnv)
    : env(console::Environment::Fixed(Variables(dir, std::move(extraEnv)))),
      printer(env),
      p{con, env, printer, settings, modes, doc, cursor, block, search, printerState, session, menus, pen} {
  if (config != kNoConfig) dir.Write("VARN.CFG", config);
}

Harness::~Harness() { tarvex::ReleaseDocumentLock(p); }

void Harness::RunMainLoop() {
  try {
    if (!beforeEachTurn) {
      tarvex::MainLoop(p, indexErrors);
      return;
    }
    // The same loop taken one turn at a time, so that the hook runs between commands.
    while (!session.quit) {
      beforeEachTurn();
      tarvex::MainLoopStep(p, indexErrors);
    }
  } catch (const console::ScriptEnd&) {
  }
}

// The order of the checks matters: the sizes and the current line are proved in range before they
// are used as indexes.
std::string Harness::BrokenInvariant() const {
  const auto describe = [](std::string_view what, int value) {
    return std::string(what) + " " + std::to_string(value);
  };
  // Lines count from 1, so the store has one entry more than the capacity.
  if (doc.capacity < 1 || doc.lines.size() != static_cast<size_t>(doc.capacity) + 1)
    return describe("capacity", doc.capacity) + " with lines " + std::to_string(doc.lines.size());
  if (doc.lineCount < 1 || doc.lineCount > doc.capacity) return describe("lineCount", doc.lineCount);
  for (int n = doc.lineCount + 1; n <= doc.capacity; ++n)
    if (!doc.lines[static_cast<size_t>(n)].empty()) return describe("text after the last line in line", n);
  const tarvex::Cursor& c = cursor;
  if (c.currentLine < 1 || c.currentLine > doc.lineCount) return describe("currentLine", c.currentLine);
  const int lastRow = modes.windowTop + modes.windowRows - 1;
  if (c.cursorRow < modes.windowTop || c.cursorRow > lastRow) return describe("cursorRow", c.cursorRow);
  // With the window top at 16, a cursor on row 18 has two lines above it, so the current line must
  // be at least 3.
  if (c.cursorRow - modes.windowTop >= c.currentLine)
    return describe("cursorRow", c.cursorRow) + " above the first line, currentLine " + std::to_string(c.currentLine);
  const std::string& line = doc.lines[static_cast<size_t>(c.currentLine)];
  if (c.cursorPos < 1 || c.cursorPos > static_cast<int>(line.size()) + 1)
    return describe("cursorPos", c.cursorPos) + " in a line of " + std::to_string(line.size());
  // The view moves sideways in steps of 50: 1, 51, 101 and so on.
  if (c.viewLeft < 1 || (c.viewLeft - 1) % 50 != 0) return describe("viewLeft", c.viewLeft);
  // Column 60 in a view from 51 is on screen column 60 - 51 + 2 = 11; 2 and 79 are the columns
  // just inside the borders.
  if (c.screenCol != c.cursorCol - c.viewLeft + 2 || c.screenCol < 2 || c.screenCol > 79)
    return describe("screenCol", c.screenCol) + " for cursorCol " + std::to_string(c.cursorCol) + ", viewLeft " +
           std::to_string(c.viewLeft);
  int pos = c.cursorPos;
  if (const int column = tarvex::PositionToColumn(line, pos); column != c.cursorCol)
    return describe("cursorCol", c.cursorCol) + " at cursorPos " + std::to_string(c.cursorPos) + " of column " +
           std::to_string(column);
  return {};
}

void Harness::Start(std::string_view script, std::string_view commandTail) {
  con.Keys(script);
  try {
    tarvex::Startup(p, commandTail);
  } catch (const console::ScriptEnd&) {
    // The keys ran out during start-up, so there is no main loop to enter.
    return;
  }
  RunMainLoop();
}

void Harness::Run(std::string_view script) {
  con.Keys(script);
  RunMainLoop();
}

void Harness::Type(std::string_view text) {
  con.Text(text);
  RunMainLoop();
}

std::string ScreenDifference(const console::Screen& a, const console::Screen& b) {
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      if (a.At(row, col) == b.At(row, col)) continue;
      return "row " + std::to_string(row) + " col " + std::to_string(col) + ": [" + a.Row(row) + "] vs [" +
             b.Row(row) + "] attr " + std::to_string(a.At(row, col).attr) + " vs " +
             std::to_string(b.At(row, col).attr);
    }
  }
  // Reached only when all cells are equal.
  if (a.cursorRow != b.cursorRow || a.cursorCol != b.cursorCol || a.cursorVisible != b.cursorVisible ||
      a.cursorShape != b.cursorShape)
    return "cursor " + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorCol) + " visible " +
           std::to_string(a.cursorVisible) + " vs " + std::to_string(b.cursorRow) + "," +
           std::to_string(b.cursorCol) + " visible " + std::to_string(b.cursorVisible);
  return {};
}

}  // namespace tarvex_test
