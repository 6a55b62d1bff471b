#include "tarvex/editing/reform.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/editing/line_ops.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

int Length(std::string_view s) { return static_cast<int>(s.size()); }

// The stored indexes (0-based) of the visible characters of a line, in order: every embedded code is left
// out, and a marker without a partner hides the rest of the line.
std::vector<int> VisibleIndexes(std::string_view line) {
  std::vector<int> out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != kEffectMarker) {
      out.push_back(static_cast<int>(i++));
      continue;
    }
    size_t close = line.find(kEffectMarker, i + 1);
    if (close == std::string_view::npos) break;
    i = close + 1;
  }
  return out;
}

bool AllSpaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool Blank(std::string_view line) { return AllSpaces(VisibleText(line)); }

// The text begins right of the left-margin column: the first `leftMargin` visible characters are blanks.
bool Indented(std::string_view line, int leftMargin) {
  std::string visible = VisibleText(line);
  if (Length(visible) < leftMargin) return false;
  return AllSpaces(std::string_view(visible).substr(0, static_cast<size_t>(leftMargin)));
}

void TrimTrailingSpaces(std::string& s) {
  size_t end = s.find_last_not_of(' ');
  s.resize(end == std::string::npos ? 0 : end + 1);
}

std::string_view WithoutLeadingSpaces(std::string_view s) {
  size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

// Lines first..last of the document become `replacement`; the lines after them move once, and every line
// past the new line count is left empty. The caller has made sure the result fits the capacity.
void ReplaceLines(Document& doc, int first, int last, std::vector<std::string>& replacement) {
  const int oldCount = doc.lineCount;
  const int delta = static_cast<int>(replacement.size()) - (last - first + 1);
  if (delta > 0) {
    doc.lines.InsertEmpty(static_cast<size_t>(last) + 1, static_cast<size_t>(oldCount + delta),
                          static_cast<size_t>(delta));
  } else if (delta < 0) {
    doc.lines.Remove(static_cast<size_t>(last + 1 + delta), static_cast<size_t>(oldCount),
                     static_cast<size_t>(-delta));
  }
  for (size_t i = 0; i < replacement.size(); ++i)
    doc.lines[static_cast<size_t>(first) + i] = std::move(replacement[i]);
  doc.lineCount = oldCount + delta;
}

// Breaks the joined paragraph into lines shorter than `rightMargin` visible characters. Each line after the
// first starts with leftMargin - 1 blanks. The text is cut only at visible characters, so every code stays
// whole in one line. `maxLines` bounds the result; whatever does not fit stays on the last line, and
// `full` tells that this happened.
//
// The line being broken is modelled as `prefix` blanks followed by the joined text from index `start`;
// `rank` is the index in `vis` of the first visible character at or after `start`. Each step looks only at
// the characters of the line it cuts off, so the whole wrap is linear in the paragraph's length.
std::vector<std::string> WrapParagraph(const std::string& joined, int leftMargin, int rightMargin, int maxLines,
                                       bool& full) {
  const std::vector<int> vis = VisibleIndexes(joined);
  const int visCount = static_cast<int>(vis.size());
  std::vector<std::string> out;
  int prefix = 0;
  int start = 0;
  int rank = 0;
  full = false;

  // The stored position (1-based) on the current line of display column `col`, which is beyond the prefix.
  auto positionOf = [&](int col) { return prefix + (vis[static_cast<size_t>(rank + col - prefix - 1)] - start) + 1; };
  auto emit = [&](int keep) {
    std::string line(static_cast<size_t>(prefix), ' ');
    line.append(joined, static_cast<size_t>(start), static_cast<size_t>(keep - prefix));
    out.push_back(std::move(line));
  };

  while (prefix + (visCount - rank) >= rightMargin) {
    if (static_cast<int>(out.size()) + 1 >= maxLines) {
      full = true;
      break;
    }
    // The last visible blank at or left of column rightMargin; the prefix blanks lie left of column
    // leftMargin and can never be used.
    int found = -1;
    for (int j = rank + (rightMargin - prefix) - 1; j >= rank; --j) {
      if (joined[static_cast<size_t>(vis[static_cast<size_t>(j)])] == ' ') {
        found = j;
        break;
      }
    }
    int s = found < 0 ? 0 : prefix + (vis[static_cast<size_t>(found)] - start) + 1;
    int cutRank;  // the visible character (or blank) where the line is cut
    if (found >= 0 && s >= positionOf(leftMargin) && s >= 2) {
      emit(s - 1);
      cutRank = found;
    } else {
      int keep = positionOf(rightMargin - 1);
      emit(keep);
      cutRank = rank + (rightMargin - 1 - prefix) - 1;
    }
    start = vis[static_cast<size_t>(cutRank)] + 1;
    rank = cutRank + 1;
    prefix = leftMargin - 1;
  }
  std::string last(static_cast<size_t>(prefix), ' ');
  last.append(joined, static_cast<size_t>(start), std::string::npos);
  out.push_back(std::move(last));
  return out;
}

}  // namespace

void ReformParagraph(Program& p) {
  Document& doc = p.doc;
  Cursor& c = p.cursor;
  const int leftMargin = p.settings.leftMargin;
  const int rightMargin = p.settings.rightMargin;
  if (rightMargin <= leftMargin) return;  // no width to fill: the paragraph stays as it is
  auto line = [&doc](int n) -> std::string& { return doc.lines[static_cast<size_t>(n)]; };

  const int current = c.currentLine;
  int first = 1;
  for (int i = current; i >= 1; --i) {
    if (Blank(line(i))) {
      first = i + 1;
      break;
    }
    if (Indented(line(i), leftMargin)) {
      first = i;
      break;
    }
  }
  int last = doc.lineCount;
  for (int i = current; i <= doc.lineCount; ++i) {
    if (i != first && (Blank(line(i)) || Indented(line(i), leftMargin))) {
      last = i - 1;
      break;
    }
  }
  if (first > last) return;  // the cursor is on a blank line

  // The first line's text starts at the left margin at least; a deeper indent is kept.
  std::string joined = std::move(line(first));
  {
    std::string visible = VisibleText(joined);
    int k = static_cast<int>(visible.find_first_not_of(' ')) + 1;
    if (k > leftMargin) k = leftMargin;
    if (k < leftMargin) joined.insert(0, static_cast<size_t>(leftMargin - k), ' ');
  }
  for (int i = first + 1; i <= last; ++i) {
    TrimTrailingSpaces(joined);
    AppendText(joined, " " + std::string(WithoutLeadingSpaces(line(i))));  // in sight after an open code
  }

  const int countAfterJoin = doc.lineCount - (last - first);
  bool full = false;
  std::vector<std::string> lines =
      WrapParagraph(joined, leftMargin, rightMargin, doc.capacity - countAfterJoin + 1, full);
  const int wraps = static_cast<int>(lines.size()) - 1;
  ReplaceLines(doc, first, last, lines);

  int row = c.cursorRow - (current - first);
  row = std::min(row + wraps, kLastWindowRow);  // each new line moves the cursor down, not past the window
  c.cursorRow = std::max(row, p.modes.windowTop);
  c.currentLine = first + wraps;
  const std::string& end = CurrentLine(p);
  c.cursorPos = Length(end) + 1;
  c.cursorCol = PositionToColumn(end, c.cursorPos);
  RefreshLine(p, Repaint::Window);
  if (full) ErrorBox(p, msg::kDocumentFull);
}

void CentreLine(Program& p) {
  Cursor& c = p.cursor;
  std::string& line = CurrentLine(p);
  std::string_view text = WithoutLeadingSpaces(line);
  text = text.substr(0, text.find_last_not_of(' ') + 1);  // npos + 1 is 0: an all-blank line is empty
  int pad = (p.settings.rightMargin - p.settings.leftMargin - Length(text)) / 2;
  if (pad < 0) pad = 0;
  line = std::string(static_cast<size_t>(std::max(p.settings.leftMargin - 1, 0) + pad), ' ') + std::string(text);
  c.cursorPos = Length(line) + 1;
  c.cursorCol = PositionToColumn(line, c.cursorPos);
  RefreshLine(p, Repaint::CursorRow);
}

}  // namespace tarvex
