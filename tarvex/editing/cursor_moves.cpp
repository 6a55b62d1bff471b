#include "tarvex/editing/cursor_moves.h"

#include <string>

#include "tarvex/core/effect_text.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

const std::string& CurrentLine(const Program& p) {
  return p.doc.lines[static_cast<size_t>(p.cursor.currentLine)];
}

int Length(const std::string& line) { return static_cast<int>(line.size()); }

// Column `col` (1-based) of the visible text is a blank; columns outside the text are not.
bool BlankAt(const std::string& visible, int col) {
  return col >= 1 && col <= Length(visible) && visible[static_cast<size_t>(col - 1)] == ' ';
}

// The cursor to the end of the current line: just after its last character.
void ToLineEnd(Cursor& c, const std::string& line) {
  c.cursorPos = Length(line) + 1;
  c.cursorCol = PositionToColumn(line, c.cursorPos);
}

// After a change of currentLine and cursorRow: the cursor keeps its column on the new line, or goes to the
// end of a line whose visible text is shorter. The window scrolled when the line shown on the first window
// row changed (row-to-line rule); then the whole window is repainted.
void KeepColumn(Program& p, int oldLine, int oldRow) {
  Cursor& c = p.cursor;
  if (c.currentLine == oldLine && c.cursorRow == oldRow) return;  // at the first or last line: nothing to do
  const std::string& line = CurrentLine(p);
  if (Length(VisibleText(line)) < c.cursorCol)
    ToLineEnd(c, line);
  else
    c.cursorPos = ColumnToPosition(line, c.cursorCol);
  bool scrolled = c.currentLine - c.cursorRow != oldLine - oldRow;
  RefreshLine(p, scrolled ? Repaint::Window : Repaint::CursorRow);
}

// The cursor to display column `col` of the current line.
void ToColumn(Program& p, int col) {
  p.cursor.cursorCol = col;
  p.cursor.cursorPos = ColumnToPosition(CurrentLine(p), col);
  RefreshLine(p, Repaint::CursorRow);
}

}  // namespace

void CursorLeft(Program& p) {
  Cursor& c = p.cursor;
  const std::string& line = CurrentLine(p);
  if (c.cursorCol > p.settings.leftMargin) {
    if (c.cursorPos <= 1) return;  // no character to the left (only a cursor out of step with its column)
    --c.cursorPos;
    bool marker = IsMarkerAt(line, c.cursorPos);
    bool inside = InsideEffectCode(line, c.cursorPos);
    if (marker && inside) {
      // A marker without a partner: its code runs to the end of the line; the cursor rests on it.
    } else if (marker || inside) {
      // The closing marker of a code, or the tail of a code that is never closed: onto its opening marker.
      c.cursorPos = SkipEffectCode(line, c.cursorPos, -1);
    } else {
      --c.cursorCol;
      --c.screenCol;
    }
    RefreshLine(p, Repaint::CursorRow);
    return;
  }
  if (p.modes.mode == kLineMode || c.currentLine <= 1) return;
  --c.currentLine;
  bool scrolled = c.cursorRow <= p.modes.windowTop;
  if (!scrolled) --c.cursorRow;
  ToLineEnd(c, CurrentLine(p));
  RefreshLine(p, scrolled ? Repaint::Window : Repaint::CursorRow);
}

void CursorRight(Program& p) {
  Cursor& c = p.cursor;
  const std::string& line = CurrentLine(p);
  if (Length(line) + 1 > c.cursorPos) {
    if (c.onCode) {
      c.cursorPos = SkipEffectCode(line, c.cursorPos, +1);  // off the code; the column stays
    } else {
      ++c.cursorPos;
      ++c.cursorCol;
      ++c.screenCol;
    }
    RefreshLine(p, Repaint::CursorRow);
    return;
  }
  if (p.modes.mode == kLineMode || c.currentLine >= p.doc.lineCount) return;
  ++c.currentLine;
  bool scrolled = c.cursorRow >= kLastWindowRow;
  if (!scrolled) ++c.cursorRow;
  c.cursorPos = p.settings.leftMargin;
  c.cursorCol = PositionToColumn(CurrentLine(p), c.cursorPos);
  RefreshLine(p, scrolled ? Repaint::Window : Repaint::CursorRow);
}

void CursorHome(Program& p) { ToColumn(p, p.settings.leftMargin); }

void CursorEnd(Program& p) {
  ToLineEnd(p.cursor, CurrentLine(p));
  RefreshLine(p, Repaint::CursorRow);
}

void WordRight(Program& p) {
  const std::string& line = CurrentLine(p);
  const std::string visible = VisibleText(line);
  // The scans are bounded by the stored length, which codes make longer than the visible text.
  const int m = Length(line);
  int i = p.cursor.cursorCol;
  while (i <= m - 1 && !BlankAt(visible, i)) ++i;
  int j = i;
  while (j <= m - 1 && BlankAt(visible, j)) ++j;
  if (j < m) ToColumn(p, j);
}

void WordLeft(Program& p) {
  const std::string visible = VisibleText(CurrentLine(p));
  int i = p.cursor.cursorCol;
  while (i >= 1 && !BlankAt(visible, i)) --i;
  int j = i;
  while (j >= 1 && BlankAt(visible, j)) --j;
  if (j >= 2) ToColumn(p, j);
}

void LineUp(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  if (c.currentLine > 1) {
    --c.currentLine;
    if (c.cursorRow > p.modes.windowTop) --c.cursorRow;
  }
  KeepColumn(p, oldLine, oldRow);
}

void LineDown(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  if (c.currentLine < p.doc.lineCount) {
    ++c.currentLine;
    if (c.cursorRow < kLastWindowRow) ++c.cursorRow;
  }
  KeepColumn(p, oldLine, oldRow);
}

void PageUp(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  const int page = p.modes.windowRows, top = p.modes.windowTop;
  if (c.currentLine <= page) {
    c.currentLine = 1;
    c.cursorRow = top;
  } else if (c.currentLine <= 2 * page) {
    c.currentLine -= page;
    c.cursorRow = c.currentLine + top - 1;  // line 1 comes to the window top
  } else {
    c.currentLine -= page;
  }
  KeepColumn(p, oldLine, oldRow);
}

void PageDown(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  const int page = p.modes.windowRows, top = p.modes.windowTop, last = p.doc.lineCount;
  if (page >= last) {
    c.currentLine = last;
    c.cursorRow = last + top - 1;  // the whole text fits: line 1 on the window top
  } else if (c.currentLine + page > last) {
    int row = c.cursorRow + (last - c.currentLine);
    c.currentLine = last;
    c.cursorRow = row <= kLastWindowRow ? row : kLastWindowRow;
  } else {
    c.currentLine += page;
  }
  KeepColumn(p, oldLine, oldRow);
}

void TopOfText(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  c.currentLine = 1;
  c.cursorRow = p.modes.windowTop;
  KeepColumn(p, oldLine, oldRow);
}

void BottomOfText(Program& p) {
  Cursor& c = p.cursor;
  const int oldLine = c.currentLine, oldRow = c.cursorRow;
  const int last = p.doc.lineCount;
  c.currentLine = last;
  c.cursorRow = last > p.modes.windowRows ? kLastWindowRow : p.modes.windowTop - 1 + last;
  KeepColumn(p, oldLine, oldRow);
}

}  // namespace tarvex
