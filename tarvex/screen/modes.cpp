#include "tarvex/screen/modes.h"

#include <utility>

#include "tarvex/core/undo.h"

#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

// Position 1, column 1, screen column 2.
void CursorToLineStart(Cursor& c) {
  c.cursorPos = 1;
  c.cursorCol = 1;
  c.viewLeft = 1;
  c.screenCol = 2;
}

void EmptyLines(Document& doc, int first, int last) {
  for (int n = first; n <= last && static_cast<size_t>(n) < doc.lines.size(); ++n)
    doc.lines[static_cast<size_t>(n)].clear();
}

}  // namespace

const ModeRow& ModeRowOf(int mode) { return kModeTable[static_cast<size_t>(mode - 1)]; }

void ApplyModeRow(Program& p, int mode) {
  const ModeRow& row = ModeRowOf(mode);
  p.modes.mode = mode;
  p.modes.windowTop = row.windowTop;
  p.modes.windowRows = row.windowRows;
  p.cursor.currentLine = row.startLine;
  p.cursor.cursorRow = row.startRow;
  p.doc.lineCount = row.startCount;
}

void SetMode(Program& p, int newMode) {
  Document& doc = p.doc;
  if (newMode == kLineMode) {
    if (p.modes.mode == kLineMode) return;
    // Line mode records no undo steps: the step of this command ends here, and the document set aside is the
    // one the steps know.
    EndStep(doc, p.cursor);
    SavedDocument saved;
    saved.count = doc.lineCount;
    saved.lines.reserve(static_cast<size_t>(doc.lineCount));
    for (int n = 1; n <= doc.lineCount; ++n) saved.lines.push_back(std::move(doc.lines[static_cast<size_t>(n)]));
    p.session.savedDocument = std::move(saved);
    EmptyLines(doc, 1, doc.lineCount);
    ApplyModeRow(p, kLineMode);
    EmptyLines(doc, 1, kTypewriterLines);
    CursorToLineStart(p.cursor);
    DrawScreen(p);
    return;
  }

  if (p.modes.mode == kLineMode) {
    EmptyLines(doc, 1, kTypewriterLines);
    if (p.session.savedDocument) {
      SavedDocument& saved = *p.session.savedDocument;
      for (int n = 1; n <= saved.count; ++n)
        doc.lines[static_cast<size_t>(n)] = std::move(saved.lines[static_cast<size_t>(n - 1)]);
      doc.lineCount = saved.count;
    } else {
      doc.lineCount = 1;
    }
    p.session.savedDocument.reset();
    p.cursor.currentLine = 1;
    CursorToLineStart(p.cursor);
    // The document given back is the one the steps know; what the rest of this command changes is a step.
    BeginStep(doc, p.cursor);
  }
  const ModeRow& row = ModeRowOf(newMode);
  p.modes.mode = newMode;
  p.modes.windowTop = row.windowTop;
  p.modes.windowRows = row.windowRows;
  p.cursor.cursorRow = row.windowTop;
  DrawScreen(p);
  RefreshWindow(p, RulerRow::Draw);
}

}  // namespace tarvex
