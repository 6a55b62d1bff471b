// Embedded effect codes inside a line, and the conversions between stored positions and display columns.
//
// A code is: the effect marker (character 20), a code byte, a payload, the marker again. Positions are
// 1-based indexes into the stored line; display columns are 1-based indexes into the visible text, which
// leaves every code out. A marker without a partner (only in a file from elsewhere) starts a code that runs
// to the end of the line (an open code); every operation here terminates on such a line. Text is never put
// after an open code without closing it first (AppendText, Joined): the code would hide it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarvex {

inline constexpr char kEffectMarker = 20;

// The line with every embedded effect code removed.
std::string VisibleText(std::string_view line);
// The length of VisibleText(line), counted without building it.
int VisibleLength(std::string_view line);
// The visible characters of display columns first, first + 1, ... copied to out[0], out[1], ...: a window onto
// VisibleText(line) without building it. A place whose column is before 1 or past the visible text keeps
// what it held.
void CopyVisibleColumns(std::string_view line, long first, std::span<char> out);
// From pos, moves by dir (+1 or -1) until the character at pos is a marker; forward, one further. From an
// opening marker forward: just after the closing marker. From a closing marker backward: the opening marker.
// Never leaves 1 to length + 1.
int SkipEffectCode(std::string_view line, int pos, int dir);
// True when the markers among positions 1 to pos are odd in number (on an opening marker or inside a code).
bool InsideEffectCode(std::string_view line, int pos);
// The display column of a position; a position on or inside a code moves to the visible character after it.
int PositionToColumn(std::string_view line, int& pos);
// The position of a display column; codes directly before the column's character are skipped. Columns
// beyond the visible text count on past the end of the line.
int ColumnToPosition(std::string_view line, int column);
// The name of the code whose opening marker is at pos.
std::string_view EffectName(std::string_view line, int pos);
// True when the character at pos (1-based) exists and is the marker.
bool IsMarkerAt(std::string_view line, int pos);
// The first and last position of the code that position `pos` belongs to (one of its markers or a character
// between them); an open code runs to the end of the line and is not `closed`.
struct CodeSpan {
  int first;
  int last;
  bool closed;
};
CodeSpan SpanOfCode(std::string_view line, int pos);
// True when the line's last code is open: the markers are odd in number.
bool EndsInOpenCode(std::string_view line);
// `text` appended to `line` so that it shows: an open code at the end is closed first (when text is added).
void AppendText(std::string& line, std::string_view text);
// `head` followed by `tail`, with an open code at the end of head closed first when tail is not empty.
std::string Joined(std::string_view head, std::string_view tail);
// Where the cursor can rest nearest to `pos` on its right: pos itself when it is a visible character, a
// code's opening marker or past the end; from inside a code or its closing marker, just after that code.
int RestingPosition(std::string_view line, int pos);
// Where a line that passed `margin` is broken: the last visible blank (never one inside a code) at or before
// the margin column, or 0 when there is none right of the left margin.
int WrapPoint(std::string_view line, int margin, int leftMargin);

}  // namespace tarvex
