#include "tarvex/editing/undo_keys.h"

#include <algorithm>

#include "tarvex/core/undo.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

// The cursor row as the step left it may lie outside the window of the mode now (File and Screen mode have
// different windows), or above the row of line 1: it is brought inside.
void KeepCursorInWindow(Program& p) {
  Cursor& c = p.cursor;
  c.currentLine = std::clamp(c.currentLine, 1, std::max(p.doc.lineCount, 1));
  const int top = p.modes.windowTop;
  const int bottom = std::min(top + p.modes.windowRows - 1, kLastWindowRow);
  c.cursorRow = std::clamp(c.cursorRow, top, std::max(top, bottom));
  c.cursorRow = std::min(c.cursorRow, top + c.currentLine - 1);
}

void TakeStep(Program& p, bool (*step)(Document&, Cursor&)) {
  if (p.modes.mode == kLineMode) return;
  if (!step(p.doc, p.cursor)) {
    RefuseKey(p);
    return;
  }
  KeepCursorInWindow(p);
  RefreshLine(p, Repaint::Window);
}

}  // namespace

void UndoKey(Program& p) { TakeStep(p, UndoStep); }
void RedoKey(Program& p) { TakeStep(p, RedoStep); }

}  // namespace tarvex
