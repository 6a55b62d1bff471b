#include "tarvex/menus/file_commands.h"

#include <algorithm>

#include "console/failure.h"
#include "console/files.h"
#include "tarvex/editing/effect_text.h"
#include "tarvex/editing/line_ops.h"
#include "tarvex/editing/screen_layout.h"
#include "tarvex/frame/error_box.h"
#include "tarvex/frame/messages.h"
#include "tarvex/frame/recovery.h"

namespace tarvex {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kEndOfFile = 26;
constexpr std::string_view kLineEnd = "\r\n";

bool Save(Program& p, const std::string& name, bool plainText) {
  return RunFileOperation(p, msg::kSaveFile, [&] {
    const std::string bytes = DocumentFileBytes(p.doc, plainText);
    if (int failure = console::ReplaceFile(name, bytes); failure != 0) throw console::Failure(failure);
  });
}

// Line 1 reaches the left margin, so that the cursor can stand there; the cursor goes to the margin.
void PadFirstLine(Program& p) {
  std::string& first = p.doc.lines[1];
  const int visible = static_cast<int>(VisibleText(first).size());
  if (visible < p.settings.leftMargin)
    AppendText(first, std::string(static_cast<size_t>(p.settings.leftMargin - 1 - visible), ' '));
  p.cursor.cursorPos = ColumnToPosition(first, p.settings.leftMargin);
}

}  // namespace

std::vector<std::string> DocumentLines(std::string_view bytes) {
  // Code bytes 13 (elite off) and 10 (superscript on) are line-end bytes: inside a code, that is right after
  // an opening marker and right before a marker, such a byte belongs to the line.
  std::vector<std::string> lines;
  std::string line;
  int markers = 0;   // markers on the line so far
  bool open = false; // the line so far ends with an opening marker
  bool pending = false;  // a line has begun that no line end has closed yet
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEndOfFile) break;
    const bool next = i + 1 < bytes.size();
    if ((c == kCR || c == kLF) && !(open && next && bytes[i + 1] == kEffectMarker)) {
      if (c == kCR && next && bytes[i + 1] == kLF) ++i;
      lines.push_back(std::move(line));
      line.clear();
      markers = 0;
      open = pending = false;
      continue;
    }
    line.push_back(c);
    pending = true;
    if (c == kEffectMarker) ++markers;
    open = c == kEffectMarker && markers % 2 == 1;
  }
  if (pending) lines.push_back(std::move(line));
  return lines;
}

std::string DocumentFileBytes(const Document& doc, bool plainText) {
  std::string bytes;
  for (int n = 1; n <= doc.lineCount; ++n) {
    bytes += plainText ? VisibleText(doc.lines[static_cast<size_t>(n)]) : doc.lines[static_cast<size_t>(n)];
    bytes += kLineEnd;
  }
  return bytes;
}

void LoadText(Program& p, const std::string& name) {
  AllocateDocument(p.doc, p.settings.capacity);
  CursorToDocumentStart(p);

  int stored = 0;
  RunFileOperation(p, msg::kLoadFile, [&] {
    std::string bytes;
    const int failure = console::ReadWholeFile(name, bytes);
    // What was read before a failure stays in the document.
    std::vector<std::string> lines = DocumentLines(bytes);
    const size_t keep = std::min(lines.size(), static_cast<size_t>(p.doc.capacity));
    std::move(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep), p.doc.lines.begin() + 1);
    stored = static_cast<int>(keep);
    if (failure != 0) throw console::Failure(failure);
    // At least one line must be read: an empty file is a read past its end.
    if (lines.empty()) throw console::Failure(console::failure::kReadError);
    if (lines.size() > keep) throw console::Failure(console::failure::kRangeError);
    PadFirstLine(p);
  });
  p.doc.lineCount = std::max(stored, 1);
  NoteDocumentStored(p, name);
  RefreshLine(p, true);
}

bool SaveText(Program& p, const std::string& name) {
  if (!Save(p, name, false)) return false;
  NoteDocumentStored(p, name);
  return true;
}

bool AsciiSave(Program& p, const std::string& name) { return Save(p, name, true); }

}  // namespace tarvex
