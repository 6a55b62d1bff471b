/*
 * Shared steps for the editing commands, all working on the document and cursor held in Program.
 * They change the stored text and the cursor fields, but do not refresh the text lines on the
 * screen themselves.
 */
#include "tarvex/editing/line_ops.h"

#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {
constexpr int kQuestionRow = 2, kQuestionCol = 50, kQuestionWidth = 20;
}  // namespace

std::string& CurrentLine(Program& p) { return p.doc.lines[static_cast<size_t>(p.cursor.currentLine)]; }

std::string MarginBlanks(const Program& p) { return std::string(static_cast<size_t>(p.settings.leftMargin - 1), ' '); }

void CursorToDocumentStart(Program& p) {
  Cursor& c = p.cursor;
  c.currentLine = 1;
  c.cursorRow = p.modes.windowTop;
  c.cursorPos = c.cursorCol = p.settings.leftMargin;
  c.screenCol = p.settings.leftMargin + 1;
}

bool NewLineAfter(Program& p) {
  if (!InsertLineAfter(p.doc, p.cursor.currentLine)) {
    ErrorBox(p, msg::kDocumentFull);
    return false;
  }
  ++p.cursor.currentLine;
  // On the last window row the row stays while currentLine still advances, so the window's first
  // line shifts by one.
  if (p.cursor.cursorRow < kLastWindowRow) ++p.cursor.cursorRow;
  return true;
}

void DeleteEffectCode(Program& p, int dir) {
  std::string& line = CurrentLine(p);
  int marker = dir > 0 ? p.cursor.cursorPos : p.cursor.cursorPos - 1;
  CodeSpan span = SpanOfCode(line, marker);

  SetColours(p, Colours::Normal);
  std::string question = "Delete " + std::string(EffectName(line, span.first)) + " Y/N >";
  Write(p, kQuestionRow, kQuestionCol, question);
  ShowCursorAt(p, kQuestionRow, kQuestionCol + static_cast<int>(question.size()));
  KeyEvent key;
  do {
    // An extended key carries a scan code, whose value could match a letter by chance.
    key = ReadKey(p, Letters::Upcase);
  } while (key.extended || (key.code != 'Y' && key.code != 'N'));

  if (key.code == 'Y') {
    // An open code (a marker without a partner) is only its marker: what follows it is text that shows again.
    const int length = span.closed ? span.last - span.first + 1 : 1;
    // Positions are 1-based: a closed code at 5 to 8 erases four characters from index 4.
    line.erase(static_cast<size_t>(span.first - 1), static_cast<size_t>(length));
    // Going backward, the cursor stood just after the code, so it drops to where the code began;
    // going forward it is there already.
    if (dir < 0) p.cursor.cursorPos = span.first;
  }
  HideCursor(p);
  SetColours(p, Colours::Normal);
  Write(p, kQuestionRow, kQuestionCol, std::string(kQuestionWidth, ' '));
}

}  // namespace tarvex
