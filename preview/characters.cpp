// Printing characters: widths, the character tables, line wrap at the right margin, underline.
#include <algorithm>

#include "preview/machine.h"
#include "preview/proportional.h"

namespace preview {
namespace {

// One column of a fixed pitch; condensed printing does not apply at 15 cpi.
int32_t PitchWidth(Pitch pitch, bool condensed) {
  // Widths are in units of 1/1080 inch, so one column is 1080 / 10 = 108, 1080 / 12 = 90 or 1080 /
  // 15 = 72.
  switch (pitch) {
    case Pitch::k12:
      return condensed ? 54 : 90;  // 20 cpi condensed
    case Pitch::k15:
      return 72;
    case Pitch::k10:
      break;
  }
  return condensed ? 63 : 108;  // 17.14 cpi condensed
}

bool DoubleWidth(const PrinterState& s) { return s.doubleWidth || s.lineDoubleWidth; }

bool Blank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

void Underline(Machine& m, int32_t advance) {
  std::vector<Rule>& rules = m.CurrentPage().underlines;
  // A rule grows only if it belongs to the current line (index lineRules or later) and ends
  // exactly where this character starts. A rule from 0 to 216 met at x 216 with an advance of 108
  // then ends at 324, while a gap or another height starts a new rule.
  if (rules.size() > m.s.lineRules && rules.back().y == m.s.y && rules.back().x1 == m.s.x) {
    rules.back().x1 += advance;
  } else {
    rules.push_back({m.s.x, m.s.x + advance, m.s.y});
  }
}

}  // namespace

int32_t ColumnWidth(const Machine& m) { return m.s.proportional ? 108 : PitchWidth(m.s.pitch, m.s.condensed); }

int32_t CharWidth(const Machine& m, uint8_t ch) {
  int32_t width = m.s.proportional ? ProportionalWidth(ch) : PitchWidth(m.s.pitch, m.s.condensed);
  return DoubleWidth(m.s) ? 2 * width : width;
}

int32_t ExtraSpace(const Machine& m) { return DoubleWidth(m.s) ? 2 * m.s.extraSpace : m.s.extraSpace; }

uint16_t Attributes(const Machine& m) {
  const PrinterState& s = m.s;
  uint16_t a = s.style;
  if (s.proportional) a |= attr::kProportional;
  // The same cases as in PitchWidth: condensed has no effect on proportional or 15 cpi text, so
  // the glyph must not be marked with it.
  if (s.condensed && !s.proportional && s.pitch != Pitch::k15) a |= attr::kCondensed;
  if (DoubleWidth(s)) a |= attr::kDoubleWidth;
  return a;
}

void PrintChar(Machine& m, uint8_t ch, uint16_t extra) {
  PrinterState& s = m.s;
  int32_t width = CharWidth(m, ch);
  // At the left margin no wrap is tried, since a new line would offer no more room.
  if (s.x + width > s.rightMargin && s.x > s.leftMargin) {
    LineFeed(m);  // the line is full: the printer ends it and goes on at the left margin of the next
    // Measured again because ending the line can change the state that the width depends on.
    width = CharWidth(m, ch);
  }
  if (s.x + width > s.rightMargin) {
    m.Warn("a character wider than the space between the margins: not printed");
    return;
  }
  int32_t advance = width + ExtraSpace(m);
  uint16_t attrs = Attributes(m) | extra;
  // With no room left the glyph is dropped, but the position below still moves on, so wrapping
  // stays the same.
  if (!Blank(ch) && m.Room()) m.CurrentPage().glyphs.push_back({s.x, s.y, ch, s.nation, attrs, width});
  if ((attrs & attr::kUnderline) && m.Room()) Underline(m, advance);
  if (!Blank(ch) || (attrs & attr::kUnderline)) s.lowestMark = std::max(s.lowestMark, s.y);
  s.x += advance;
  s.lastAdvance = advance;
}

void PrintByte(Machine& m, uint8_t byte) {
  // The upper half repeats the lower one in italics: 193 prints as 65, an italic A.
  if (byte >= 128 && m.s.italicTable) {
    PrintChar(m, static_cast<uint8_t>(byte - 128), attr::kItalic);
  } else {
    PrintChar(m, byte);
  }
}

bool IsText(const Machine& m, uint8_t byte) {
  if (byte == 127) return false;
  if (byte < 32) return m.s.lowGlyphs && (byte == 3 || byte == 4 || byte == 5 || byte == 6 || byte == 21);
  if (byte < 128) return true;
  return byte >= 160 || !m.s.upperControls;
}

}  // namespace preview
