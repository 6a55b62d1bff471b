#include "tarvex/editing/typing.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/core/macros.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/print_job.h"
#include "tarvex/editing/line_ops.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/modes.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr int kTickMs = 220;  // 4 clock ticks of 1/18.2 second
constexpr int kTypewriterLine = 7;

int Length(const std::string& s) { return static_cast<int>(s.size()); }
bool LineMode(const Program& p) { return p.modes.mode == kLineMode; }

// Word wrap: the word that crossed the right margin moves to a new line with the cursor behind it; a line
// without a usable blank is cut so that the character in the margin column starts the new line.
void WordWrap(Program& p) {
  Cursor& c = p.cursor;
  const int leftMargin = p.settings.leftMargin;
  int at = WrapPoint(CurrentLine(p), p.settings.rightMargin, leftMargin);
  if (!NewLineAfter(p)) return;
  std::string& typed = p.doc.lines[static_cast<size_t>(c.currentLine - 1)];
  std::string& next = CurrentLine(p);
  if (at == 0) {
    at = ColumnToPosition(typed, p.settings.rightMargin);
    next = MarginBlanks(p) + typed.substr(std::min(static_cast<size_t>(at - 1), typed.size()));
    // The cursor keeps its place in the text that moved: just after the typed character, which need not be
    // the one at the margin column (overtype far past the margin, or a left margin right of the right one).
    c.cursorPos = c.cursorPos - at + leftMargin;
  } else {
    next = MarginBlanks(p) + typed.substr(std::min(static_cast<size_t>(at), typed.size()));
    c.cursorPos = c.cursorPos - at + leftMargin - 1;
  }
  typed.resize(std::min(static_cast<size_t>(at - 1), typed.size()));
  c.cursorCol = PositionToColumn(next, c.cursorPos);
  RefreshLine(p, Repaint::Window);
}

// Whether typing at the cursor is refused in Line mode: the line is full and the cursor not at its end.
bool LineFull(const Program& p, const std::string& line) {
  int length = Length(line);
  return length + 1 == p.settings.rightMargin && length + 1 > p.cursor.cursorPos;
}

// What PutText puts into the line: a typed character, or the blanks up to a tab stop.
enum class Typed : uint8_t { Character, TabBlanks };
// Puts `text` into the current line at the cursor; a tab's blanks are always inserted, a character is
// inserted or overtypes (never over a code). Then the rest of typing: bells, the Line-mode print, wrap.
void PutText(Program& p, std::string_view text, Typed typed) {
  Cursor& c = p.cursor;
  std::string& line = CurrentLine(p);
  if (LineMode(p) && LineFull(p, line)) {
    ErrorBox(p, msg::kEndOfLineMode1);
    return;
  }
  // A character that would pass the right margin in a full document has no room for the word wrap: the line
  // and the cursor stay as they are. The column it would reach is known before the line is touched.
  if (!LineMode(p) && c.cursorCol + c.advance > p.settings.rightMargin && p.doc.lineCount >= p.doc.capacity) {
    ErrorBox(p, msg::kDocumentFull);
    return;
  }

  const bool inserted = typed == Typed::TabBlanks || p.settings.insertMode;
  if (!inserted)
    while (IsMarkerAt(line, c.cursorPos)) c.cursorPos = SkipEffectCode(line, c.cursorPos, +1);
  if (c.cursorPos > Length(line) && EndsInOpenCode(line)) {
    line.push_back(kEffectMarker);  // text after an open code would be hidden in it: the code is closed first
    ++c.cursorPos;
  }
  if (c.cursorPos > Length(line) + 1) line.resize(static_cast<size_t>(c.cursorPos - 1), ' ');
  if (inserted) {
    line.insert(static_cast<size_t>(c.cursorPos - 1), text);
  } else {
    if (c.cursorPos <= Length(line)) {
      line[static_cast<size_t>(c.cursorPos - 1)] = text[0];
    } else {
      line += text;
    }
  }
  c.cursorPos += c.advance;
  c.cursorCol += c.advance;

  if (LineMode(p)) {
    const std::string& ruler = p.settings.ruler;
    size_t index = static_cast<size_t>(c.cursorPos - 1);
    if (index < ruler.size() && ruler[index] == glyph::kBell) {
      p.con.Tone(2000, kTickMs);
      p.con.Tone(1500, kTickMs);
    }
    if (Length(line) + 1 > p.settings.rightMargin) {
      PrintTypedLine(p);
      return;
    }
  }
  if (c.cursorCol > p.settings.rightMargin && !LineMode(p)) {
    WordWrap(p);
    return;
  }
  RefreshLine(p, Repaint::CursorRow);
}

// The line without its margin blanks: the blanks it begins with, up to left margin - 1 of them. Codes among
// them stay whole; text there (typed with a smaller margin, or from a file from elsewhere) is never dropped.
std::string WithoutMarginBlanks(std::string_view line, int leftMargin) {
  std::string out;
  size_t i = 0;
  for (int column = 1; column < leftMargin && i < line.size();) {
    if (line[i] == kEffectMarker) {
      const size_t close = line.find(kEffectMarker, i + 1);
      const size_t end = close == std::string_view::npos ? line.size() : close + 1;
      out.append(line.substr(i, end - i));
      i = end;
    } else if (line[i] == ' ') {
      ++i;
      ++column;
    } else {
      break;
    }
  }
  out.append(line.substr(i));
  return out;
}

void JoinWithPrevious(Program& p) {
  Cursor& c = p.cursor;
  std::string& previous = p.doc.lines[static_cast<size_t>(c.currentLine - 1)];
  const int end = Length(previous) + 1;
  previous = Joined(previous, WithoutMarginBlanks(CurrentLine(p), p.settings.leftMargin));
  c.cursorPos = RestingPosition(previous, end);  // on the first character joined
  int at = c.cursorPos;
  c.cursorCol = PositionToColumn(previous, at);
  RemoveLine(p.doc, c.currentLine);
  --c.currentLine;
  if (c.cursorRow > p.modes.windowTop) --c.cursorRow;
  RefreshLine(p, Repaint::Window);
}

void CursorToLeftMargin(Program& p) {
  p.cursor.cursorCol = p.settings.leftMargin;
  p.cursor.cursorPos = ColumnToPosition(CurrentLine(p), p.settings.leftMargin);
}

constexpr Box kDeleteDocumentBox{8, 10, 37, 70};

}  // namespace

void TypeCharacter(Program& p, uint16_t code) {
  const char typed = static_cast<char>(code);
  PutText(p, std::string_view(&typed, 1), Typed::Character);
}

void TabKey(Program& p) {
  Cursor& c = p.cursor;
  const std::string& ruler = p.settings.ruler;
  int stop = 0;
  for (int column = c.cursorCol + 1; column <= p.settings.rightMargin; ++column) {
    size_t index = static_cast<size_t>(column - 1);
    if (index < ruler.size() && ruler[index] == glyph::kTabStop) {
      stop = column;
      break;
    }
  }
  if (stop == 0) return;
  std::string blanks(static_cast<size_t>(stop - c.cursorCol), ' ');
  if (LineMode(p) && Length(blanks) + Length(CurrentLine(p)) >= p.settings.rightMargin) {
    ErrorBox(p, msg::kLineTooLong);
    return;
  }
  c.advance = Length(blanks);
  PutText(p, blanks, Typed::TabBlanks);
  c.advance = 1;
}

void EnterKey(Program& p) {
  Cursor& c = p.cursor;
  if (LineMode(p)) {
    if (c.cursorPos == Length(CurrentLine(p)) + 1) PrintTypedLine(p);
    return;
  }
  if (!NewLineAfter(p)) return;
  std::string& previous = p.doc.lines[static_cast<size_t>(c.currentLine - 1)];
  size_t split = std::min(static_cast<size_t>(c.cursorPos - 1), previous.size());
  CurrentLine(p) = MarginBlanks(p) + previous.substr(split);
  previous.resize(split);
  CursorToLeftMargin(p);
  RefreshLine(p, Repaint::Window);
}

void BackspaceKey(Program& p) {
  Cursor& c = p.cursor;
  std::string& line = CurrentLine(p);
  // Just after a code: its closing marker, or the end of an open code, is before the cursor.
  const int before = c.cursorPos - 1;
  if (IsMarkerAt(line, before) || (before >= 1 && before <= Length(line) && InsideEffectCode(line, before))) {
    DeleteEffectCode(p, -1);
    return;
  }
  if (c.cursorCol > p.settings.leftMargin) {
    if (c.cursorPos - 1 <= Length(line)) line.erase(static_cast<size_t>(c.cursorPos - 2), 1);
    --c.cursorPos;
    --c.cursorCol;
    RefreshLine(p, Repaint::CursorRow);
    return;
  }
  if (!LineMode(p) && c.currentLine != 1) JoinWithPrevious(p);
}

void DeleteKey(Program& p) {
  Cursor& c = p.cursor;
  std::string& line = CurrentLine(p);
  if (c.cursorPos >= Length(line) + 1) {
    if (!LineMode(p) && c.currentLine != p.doc.lineCount) {
      AppendText(line, p.doc.lines[static_cast<size_t>(c.currentLine + 1)]);
      c.cursorPos = RestingPosition(line, c.cursorPos);  // past a marker that closed an open code
      RemoveLine(p.doc, c.currentLine + 1);
      RefreshLine(p, Repaint::Window);
    }
    return;
  }
  if (IsMarkerAt(line, c.cursorPos)) {
    DeleteEffectCode(p, +1);
    return;
  }
  line.erase(static_cast<size_t>(c.cursorPos - 1), 1);
  RefreshLine(p, Repaint::CursorRow);
}

void DeleteToEndOfLine(Program& p) {
  std::string& line = CurrentLine(p);
  line.resize(std::min(static_cast<size_t>(p.cursor.cursorPos - 1), line.size()));
  RefreshLine(p, Repaint::CursorRow);
}

void DeleteLine(Program& p) {
  if (p.cursor.currentLine == p.doc.lineCount) {
    CurrentLine(p) = MarginBlanks(p);
  } else {
    RemoveLine(p.doc, p.cursor.currentLine);
  }
  CursorToLeftMargin(p);
  RefreshLine(p, Repaint::Window);
}

void DeleteDocument(Program& p) {
  const KeyEvent key = InBox(p, kDeleteDocumentBox, Colours::Dialog, [&] {
    Write(p, 9, 39, "Delete document in memory? Y/N");
    return ReadKey(p, Letters::Upcase);
  });
  if (key.extended || key.code != 'Y') return;
  AllocateDocument(p.doc, p.settings.capacity);
  CursorToDocumentStart(p);
  RefreshLine(p, Repaint::Window);
}

void PrintTypedLine(Program& p) {
  Document& doc = p.doc;
  const std::string typed = doc.lines[kTypewriterLine];
  const int length = Length(typed);
  int breakAt = length + 1;
  if (length + 1 > p.settings.rightMargin) {
    breakAt = WrapPoint(typed, p.settings.rightMargin, p.settings.leftMargin);
    if (breakAt == 0) breakAt = p.settings.rightMargin;
  }
  for (int n = 1; n <= 5; ++n) doc.lines[static_cast<size_t>(n)] = std::move(doc.lines[static_cast<size_t>(n + 1)]);
  doc.lines[6] = typed.substr(0, static_cast<size_t>(breakAt));
  doc.lines[kTypewriterLine] =
      breakAt == length + 1 ? std::string() : MarginBlanks(p) + typed.substr(std::min(static_cast<size_t>(breakAt), typed.size()));
  p.cursor.cursorPos = p.cursor.cursorCol = Length(doc.lines[kTypewriterLine]) + 1;
  RefreshLine(p, Repaint::Window);

  // Each typed line is a print operation of its own, so that it reaches the printer at once.
  PrintOperation(p, [&] {
    SendStartMacroOnce(p);
    p.printer.Write(doc.lines[6] + "\r\n");
  });
}

}  // namespace tarvex
