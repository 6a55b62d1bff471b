// Commands of line spacing, paper feed, page length, margins, positions and tabs.
#include <algorithm>
#include <string>

#include "preview/handlers.h"

namespace preview {
namespace {

// A line spacing; `n` and `unit` say how the command wrote it ("36", "/216 inch").
void SetSpacing(Machine& m, int32_t spacing, int n = -1, std::string_view unit = {}) {
  m.s.lineSpacing = spacing;
  if (n < 0) {
    m.Say("line spacing ", InchText(spacing));
  } else {
    m.Say("line spacing ", n, unit, " (", InchText(spacing), ")");
  }
}

// The division turns stored distances back into the numbers sent, so `unit` must be the one
// ReadStops multiplied by, and not 0.
std::string Columns(const int32_t* values, int count, int32_t unit) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + std::to_string(values[i] / unit);
  return out;
}

// Reads a list of ascending stops ended by NUL; warns when a value not above the last ends it.
template <size_t N>
int ReadStops(Machine& m, const Command& c, std::string_view p, std::array<int32_t, N>& stops, int most,
              int32_t unit) {
  int count = 0, previous = 0;
  for (char ch : p) {
    int value = static_cast<uint8_t>(ch);
    if (value == 0) break;
    if (value <= previous) {
      m.Warn(CommandName(c.code) + ": stop " + std::to_string(value) + " is not after the one before; it ends the list");
      break;
    }
    // Stops past `most` are dropped but still read and checked for order; `most` must not exceed
    // N. The bytes 5, 10, 8 keep 5 and 10, then 8 gives the warning and ends the list.
    if (count < most) stops[static_cast<size_t>(count++)] = value * unit;
    previous = value;
  }
  return count;
}

}  // namespace

void EighthInch(Machine& m, const Command&, std::string_view) { SetSpacing(m, kInch / 8); }
void SevenSeventySecond(Machine& m, const Command&, std::string_view) { SetSpacing(m, 7 * kInch / 72); }
void SixthInch(Machine& m, const Command&, std::string_view) { SetSpacing(m, kInch / 6); }

void StoredSpacing(Machine& m, const Command&, std::string_view) {
  SetSpacing(m, m.s.storedSpacing);
  m.Say(", as ESC A stored it");
}

void SpacingFeedUnits(Machine& m, const Command&, std::string_view p) {
  SetSpacing(m, Param(p, 0) * m.profile.feedUnit, Param(p, 0), m.profile.feedUnitText);
}

void SpacingA(Machine& m, const Command&, std::string_view p) {
  SetSpacing(m, Param(p, 0) * m.profile.spacingUnit, Param(p, 0), m.profile.spacingUnitText);
}

void StoreSpacingA(Machine& m, const Command&, std::string_view p) {
  // The spacing in force does not change here; StoredSpacing takes this value into use.
  m.s.storedSpacing = Param(p, 0) * m.profile.spacingUnit;
  m.Say("store a line spacing of ", Param(p, 0), "/72 inch for ESC 2 (", InchText(m.s.storedSpacing), ")");
}

void SpacingPlus(Machine& m, const Command&, std::string_view p) {
  // 1/360 inch is 3 units of 1/1080 inch, so n = 60 gives 180 units, 1/6 inch.
  SetSpacing(m, Param(p, 0) * 3, Param(p, 0), "/360 inch");
}

// NEC's FS 3 n: n/360 inch, as ESC + n.
void SpacingThreeSixty(Machine& m, const Command& c, std::string_view p) { SpacingPlus(m, c, p); }

void FeedOnce(Machine& m, const Command&, std::string_view p) {
  m.Say("feed the paper ", Param(p, 0), m.profile.feedUnitText, " once");
  Feed(m, Param(p, 0) * m.profile.feedUnit);
}

void ReverseFeed(Machine& m, const Command&, std::string_view p) {
  m.Say("feed the paper back ", Param(p, 0), "/216 inch once");
  // Tested before Feed moves the paper, since Feed stops at y = 0 by itself and gives no warning.
  if (Param(p, 0) * m.profile.feedUnit > m.s.y) m.Warn("reverse feed past the top of the page: stops there");
  Feed(m, -Param(p, 0) * m.profile.feedUnit);
}

void PageLength(Machine& m, const Command& c, std::string_view p) {
  int32_t length;
  if (Param(p, 0) != 0) {
    int n = Param(p, 0);
    // The length is fixed with the spacing in force now: 66 lines of 180 units make 11880, or 11
    // inches, whatever spacing follows.
    length = n * m.s.lineSpacing;
    // A line spacing of 0 makes the length 0, which must not reach SetPageLength: CheckPageEnd
    // divides by the page length.
    if (n > 127 || length == 0) {
      m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": a page of 1 to 127 lines of some height; ignored");
      m.Say("page length ", n, " lines: ignored");
      return;
    }
    m.Say("page length ", n, " lines of ", InchText(m.s.lineSpacing), " (", InchText(length), ")");
  } else {
    int n = Param(p, 1);
    length = n * kInch;
    if (n < 1 || n > 22) {
      m.Warn(CommandName(c.code) + " 0 " + std::to_string(n) + ": a page of 1 to 22 inches; ignored");
      m.Say("page length ", n, " inches: ignored");
      return;
    }
    m.Say("page length ", InchText(length));
  }
  // Cleared first because SetPageLength checks for the page end at once and would measure the old
  // skip against the new length, perhaps breaking the page.
  m.s.bottomMargin = 0;
  SetPageLength(m, length);
}

void SkipPerforation(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0);
  if (n == 0) return CancelSkip(m, c, p);  // a printer takes a skip of no lines as none
  int32_t margin = n * m.s.lineSpacing;
  // A skip as long as the page would put even y = 0 inside it, so every feed would go to a new
  // page. At 180 units a line, an 11 inch page of 11880 units takes 65 lines and refuses 66.
  if ( n > 127 || margin >= m.s.pageLength) {
    m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": a skip of 1 to 127 lines, less than the page; ignored");
    m.Say("skip over perforation ", n, " lines: ignored");
    return;
  }
  m.s.bottomMargin = margin;
  m.Say("skip over perforation: ", n, " lines (", InchText(margin), ") at the foot of each page");
}

void CancelSkip(Machine& m, const Command&, std::string_view) {
  m.s.bottomMargin = 0;
  m.Say("skip over perforation off");
}

void LeftMargin(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0);
  int32_t left = n * ColumnWidth(m);
  // At least one column must stay between the margins.
  if (left + ColumnWidth(m) > m.s.rightMargin) {
    m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": left margin not left of the right margin; ignored");
    m.Say("left margin at column ", n, ": ignored");
    return;
  }
  m.s.leftMargin = left;
  if (m.s.x < left) m.s.x = left;
  m.Say("left margin: ", n, " columns of ", CpiText(m), " (", InchText(left), ")");
}

// A right margin past the end of the line is the end of the line: drivers set it from the paper's width,
// which may pass the widest line the printer prints.
void RightMargin(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0);
  int32_t right = std::min(n * ColumnWidth(m), m.paper.PrintableWidth());
  if (right < m.s.leftMargin + ColumnWidth(m)) {
    m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": right margin left of the left margin; ignored");
    m.Say("right margin after column ", n, ": ignored");
    return;
  }
  m.s.rightMargin = right;
  m.Say("right margin after column ", n, " of ", CpiText(m), " (", InchText(right), ")");
}

// The Proprinter's ESC X n1 n2: printing starts in column n1 and ends after column n2; 0 keeps a margin.
void Margins(Machine& m, const Command& c, std::string_view p) {
  int n1 = Param(p, 0), n2 = Param(p, 1);
  int32_t col = ColumnWidth(m);
  // Columns count from 1: the left margin is the near edge of column n1, the right one the far
  // edge of n2. At 108 units a column, 10 and 70 give 972 and 7560.
  int32_t left = n1 ? (n1 - 1) * col : m.s.leftMargin;
  int32_t right = n2 ? n2 * col : m.s.rightMargin;
  // Unlike RightMargin, this refuses a right margin past the printable width instead of capping
  // it, and one bad value leaves both margins as they were.
  if (right > m.paper.PrintableWidth() || left + col > right) {
    m.Warn(CommandName(c.code) + " " + std::to_string(n1) + " " + std::to_string(n2) + ": margins outside the line or crossed; ignored");
    m.Say("margins at columns ", n1, " and ", n2, ": ignored");
    return;
  }
  m.s.leftMargin = left;
  m.s.rightMargin = right;
  if (m.s.x < left) m.s.x = left;
  m.Say("margins: from ", InchText(left), " to ", InchText(right));
}

void AbsolutePosition(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0) + 256 * Param(p, 1);
  m.Say("print position ", n, "/60 inch from the left margin");
  // 1/60 inch is 18 units. Bytes 44 and 1 make n = 300, so 5400 units or 5 inches from the left
  // margin; MoveTo refuses it when that passes the right margin.
  MoveTo(m, m.s.leftMargin + n * (kInch / 60), CommandName(c.code));
}

void RelativePosition(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0) + 256 * Param(p, 1);
  // The two bytes are a signed 16-bit number, low byte first: 244 and 255 make 65524, which
  // becomes -12, a move to the left.
  if (n >= 32768) n -= 65536;
  bool quality = (m.s.style & attr::kNlq) != 0;
  int32_t unit = quality ? m.profile.lqStepUnit : kDraftStepUnit;
  m.Say("move the print position ", n, unit == 6 ? "/180" : "/120", " inch");
  MoveTo(m, m.s.x + n * unit, CommandName(c.code));
}

void TabStops(Machine& m, const Command& c, std::string_view p) {
  // The stops are kept as distances from the left margin, so a later change of pitch or extra
  // space does not move them.
  int32_t unit = ColumnWidth(m) + ExtraSpace(m);
  int most = m.profile.profile == Profile::kProprinter ? 28 : 32;
  m.s.tabCount = ReadStops(m, c, p, m.s.tabs, most, unit);
  // This holds for an empty list too: HorizontalTab then finds no stop and leaves the carriage
  // where it is.
  m.s.defaultTabs = false;
  if (m.s.tabCount == 0) {
    m.Say("clear the tab stops");
  } else {
    m.Say("tab stops at columns ", Columns(m.s.tabs.data(), m.s.tabCount, unit), " of ", CpiText(m));
  }
}

void VerticalTabStops(Machine& m, const Command& c, std::string_view p) {
  int most = m.profile.profile == Profile::kProprinter ? 64 : 16;
  // With a line spacing of 0, a unit of 1 keeps the stops ascending and Columns from dividing by
  // 0.
  int32_t unit = m.s.lineSpacing > 0 ? m.s.lineSpacing : 1;
  m.s.verticalTabCount = ReadStops(m, c, p, m.s.verticalTabs, most, unit);
  if (m.s.verticalTabCount == 0) {
    m.Say("clear the vertical tab stops");
  } else {
    m.Say("vertical tab stops at lines ", Columns(m.s.verticalTabs.data(), m.s.verticalTabCount, unit), " of ",
          InchText(unit));
  }
}

void DefaultTabs(Machine& m, const Command&, std::string_view) {
  m.s.defaultTabs = true;
  m.s.tabCount = 0;
  m.s.verticalTabCount = 0;
  m.Say("tab stops back to every 8 columns, vertical tab stops cleared");
}

void Skip(Machine& m, const Command& c, std::string_view p) {
  int kind = Param(p, 0), n = Param(p, 1);
  if (kind == 0 || kind == 48) {
    m.Say("skip ", n, " columns");
    // A skip that would pass the right margin is refused whole by MoveTo; the carriage does not go
    // as far as the margin.
    MoveTo(m, m.s.x + n * (CharWidth(m, ' ') + ExtraSpace(m)), CommandName(c.code));
  } else if (kind == 1 || kind == 49) {
    m.Say("skip ", n, " lines");
    LineFeeds(m, n);
  } else {
    m.Warn(CommandName(c.code) + " " + std::to_string(kind) + ": expects 0 (columns) or 1 (lines); ignored");
    m.Say("skip: ignored");
  }
}

void AutoLineFeed(Machine& m, const Command&, std::string_view p) {
  // Only the lowest bit counts, so the ASCII digits 0 and 1 (48 and 49) work like the plain
  // numbers.
  m.s.autoLineFeed = (Param(p, 0) & 1) != 0;
  m.Say(m.s.autoLineFeed ? "carriage return also feeds a line" : "carriage return only returns the carriage");
}

void Reset(Machine& m, const Command&, std::string_view) {
  ResetState(m);
  m.Say("reset: 10 cpi, 1/6 inch line spacing, margins, tabs and page length as at power-on, every effect off");
  if (m.profile.profile == Profile::kProprinter) m.Say(" (not a reset on every Proprinter model)");
}

}  // namespace preview
