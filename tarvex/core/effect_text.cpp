/*
 * Converts between a stored line, where effect codes sit between pairs of kEffectMarker, and the
 * text a reader sees. Positions count stored characters and columns count visible ones, both from
 * 1. Opening and closing markers are the same character, so only the number of markers before a
 * place tells which is which; InsideEffectCode does that count and SkipEffectCode jumps from one
 * marker to the next. A marker without a partner hides the rest of the line. The examples below
 * write the marker as #.
 */
#include "tarvex/core/effect_text.h"

#include <algorithm>

#include "tarvex/core/codes.h"

namespace tarvex {

namespace {
int Length(std::string_view line) { return static_cast<int>(line.size()); }
}  // namespace

// Positions outside the line answer false, so callers may ask about 0 or length + 1 without a
// check of their own.
bool IsMarkerAt(std::string_view line, int pos) {
  return pos >= 1 && pos <= Length(line) && line[pos - 1] == kEffectMarker;
}

std::string VisibleText(std::string_view line) {
  size_t i = line.find(kEffectMarker);
  if (i == std::string_view::npos) return std::string(line);
  std::string out;
  out.reserve(line.size());
  size_t from = 0;
  while (i != std::string_view::npos) {
    out.append(line.substr(from, i - from));
    const size_t close = line.find(kEffectMarker, i + 1);
    if (close == std::string_view::npos) return out;
    // The search resumes after the closing marker, so that it is not taken for the opening of
    // another code.
    from = close + 1;
    i = line.find(kEffectMarker, from);
  }
  out.append(line.substr(from));
  return out;
}

int VisibleLength(std::string_view line) {
  int length = 0;
  bool inCode = false;  // a marker without a partner hides the rest of the line, as in VisibleText
  for (char ch : line) {
    if (ch == kEffectMarker) {
      inCode = !inCode;
    } else if (!inCode) {
      ++length;
    }
  }
  return length;
}

// Cells of `out` that no visible character reaches keep what they held, so the caller fills them
// beforehand.
void CopyVisibleColumns(std::string_view line, long first, std::span<char> out) {
  const long end = first + static_cast<long>(out.size());  // one past the last column wanted
  long column = 1;                                          // the column of the run's first character
  size_t from = 0;
  while (column < end) {
    const size_t marker = line.find(kEffectMarker, from);
    const size_t runEnd = marker == std::string_view::npos ? line.size() : marker;
    const long length = static_cast<long>(runEnd - from);
    // The overlap of this run with the wanted columns. For "ab#X#cd" with first 2 and two cells,
    // the run "ab" gives b and the run "cd" gives c.
    const long low = std::max(column, first), high = std::min(column + length, end);
    if (low < high)
      std::copy_n(line.data() + from + (low - column), high - low, out.data() + (low - first));
    column += length;
    if (marker == std::string_view::npos) return;
    const size_t close = line.find(kEffectMarker, marker + 1);
    if (close == std::string_view::npos) return;  // an open code hides the rest
    from = close + 1;
  }
}

// Steps before it tests, so a starting marker is not found as its own partner. In "ab#X#c",
// forward from 3 gives 6, just after the code; backward from 5 gives 3, the opening marker itself.
// Without a partner the result is length + 1 or 1.
int SkipEffectCode(std::string_view line, int pos, int dir) {
  int len = Length(line);
  do {
    pos += dir;
  } while (pos >= 1 && pos <= len && line[pos - 1] != kEffectMarker);
  if (dir > 0) return std::min(pos + 1, len + 1);
  return std::max(pos, 1);
}

// The character at pos is counted too, so an opening marker is inside its code and a closing
// marker is not.
bool InsideEffectCode(std::string_view line, int pos) {
  int end = std::min(pos, Length(line));
  int markers = 0;
  for (int i = 0; i < end; ++i)
    if (line[i] == kEffectMarker) ++markers;
  return markers % 2 == 1;
}

// Also moves pos off any code to the visible character after it: in "ab#X#c", pos 3 becomes 6,
// three characters belong to the code, and the column is 3.
int PositionToColumn(std::string_view line, int& pos) {
  int len = Length(line);
  int head = std::clamp(pos, 0, len);
  if (line.substr(0, head).find(kEffectMarker) == std::string_view::npos) return pos;
  if (IsMarkerAt(line, pos)) {
    ++pos;
    if (IsMarkerAt(line, pos) && !InsideEffectCode(line, pos)) ++pos;  // the closing marker of an empty code
  }
  while (pos <= len && InsideEffectCode(line, pos)) pos = SkipEffectCode(line, pos, +1);
  // Count the characters that belong to codes among positions 1 to pos.
  int codeChars = 0;
  bool inside = false;
  int end = std::min(pos, len);
  for (int i = 1; i <= end; ++i) {
    if (line[i - 1] == kEffectMarker) {
      ++codeChars;
      inside = !inside;
    } else if (inside) {
      ++codeChars;
    }
  }
  return pos - codeChars;
}

// Past the end it goes on counting as if characters followed, so the result can exceed the line
// and callers have to limit it. Column 3 of "ab#X#c" is position 6, column 5 is position 8.
int ColumnToPosition(std::string_view line, int column) {
  if (line.find(kEffectMarker) == std::string_view::npos) return column;
  int pos = 1;
  int count = 0;
  while (true) {
    if (IsMarkerAt(line, pos)) {
      pos = SkipEffectCode(line, pos, +1);
      continue;
    }
    if (++count >= column) return pos;
    ++pos;
  }
}

// pos must lie on a character of a code; whatever is not inside one is taken for a closing marker.
CodeSpan SpanOfCode(std::string_view line, int pos) {
  if (!InsideEffectCode(line, pos)) return CodeSpan{SkipEffectCode(line, pos, -1), pos, true};  // a closing marker
  const int first = IsMarkerAt(line, pos) ? pos : SkipEffectCode(line, pos, -1);
  // first counts from 1, so used as an index it already points just past the opening marker.
  size_t close = line.find(kEffectMarker, static_cast<size_t>(first));
  if (close == std::string_view::npos) return CodeSpan{first, Length(line), false};
  return CodeSpan{first, static_cast<int>(close) + 1, true};
}

bool EndsInOpenCode(std::string_view line) { return InsideEffectCode(line, Length(line)); }

void AppendText(std::string& line, std::string_view text) {
  if (text.empty()) return;
  // Closes the open code, which would otherwise hide the added text. `text` must not be a view of
  // `line`, whose buffer may move here.
  if (EndsInOpenCode(line)) line.push_back(kEffectMarker);
  line.append(text);
}

std::string Joined(std::string_view head, std::string_view tail) {
  std::string out(head);
  AppendText(out, tail);
  return out;
}

// Unlike PositionToColumn, this stops on an opening marker: in "ab#X#c", 4 and 5 both go to 6 but
// 3 stays.
int RestingPosition(std::string_view line, int pos) {
  while (pos >= 1 && pos <= Length(line)) {
    const bool inside = InsideEffectCode(line, pos);
    if (IsMarkerAt(line, pos) && !inside) {
      ++pos;  // a closing marker: the code ends here
    } else if (inside && !IsMarkerAt(line, pos)) {
      pos = SkipEffectCode(line, pos, +1);  // inside a code: to just after its closing marker, or the end
    } else {
      break;  // a visible character or an opening marker
    }
  }
  return pos;
}

int WrapPoint(std::string_view line, int margin, int leftMargin) {
  // A line shorter than the margin ends the search at its own end.
  const int limit = std::min(ColumnToPosition(line, margin), Length(line));
  int p = 0;
  bool inside = false;
  for (int i = 1; i <= limit; ++i) {
    if (line[static_cast<size_t>(i - 1)] == kEffectMarker)
      inside = !inside;
    else if (!inside && line[static_cast<size_t>(i - 1)] == ' ')
      p = i;
  }
  // 0 means no place to break: no visible blank, or only one left of the left margin. "one two
  // three" with margin 9 breaks at 8, but not if the left margin is 9.
  if (ColumnToPosition(line, leftMargin) > p) return 0;
  return p;
}

std::string_view EffectName(std::string_view line, int pos) {
  if (pos < 0 || pos >= Length(line)) return kNoCodeName;
  // pos counts from 1 and the index from 0, so this reads the character after pos: on an opening
  // marker, the first one of its code. The cast keeps codes above 127 from turning negative.
  return CodeName(static_cast<unsigned char>(line[pos]));
}

}  // namespace tarvex
