// Carriage and paper motion: line ends, feeds, tabs, and the pages they fill.
#include <algorithm>
#include <numeric>

#include "preview/machine.h"

namespace preview {
namespace {

// `count` page breaks. Past the most pages kept they are only counted, in one step however many.
void NewPages(Machine& m, int64_t count) {
  for (; count > 0 && m.Keeping(); --count) {
    if (m.PagesKept() >= kMaxPages) {
      m.pagesCapped = true;
      m.Warn("more than " + std::to_string(kMaxPages) + " pages: the rest is read but not kept");
      break;
    }
    m.model.pages.push_back(Page{});
    m.model.pages.back().length = m.s.pageLength;
  }
  if (count > 0) m.model.pagesNotKept += static_cast<size_t>(count);
  m.CurrentPage().length = m.s.pageLength;
  m.s.lowestMark = -1;
  m.pageImageBytes = 0;
  m.pageFull = false;
}

void NewPage(Machine& m) { NewPages(m, 1); }

// After the paper moved down: past the bottom margin (ESC N) the paper skips to the next top of form;
// past the end of the page the position runs on into the next one, as on continuous paper.
void CheckPageEnd(Machine& m) {
  PrinterState& s = m.s;
  if (s.bottomMargin > 0 && s.y >= s.pageLength - s.bottomMargin) {
    NewPage(m);
    s.y = 0;
    return;
  }
  if (s.y < s.pageLength) return;
  int32_t pages = s.y / s.pageLength;
  s.y %= s.pageLength;
  NewPages(m, pages);
}

}  // namespace

void SetPageLength(Machine& m, int32_t length) {
  m.s.pageLength = length;
  // With the lowest mark at 5000, a new length of 3960 gives this page 5001; the pages after it
  // get 3960.
  m.CurrentPage().length = std::max(length, m.s.lowestMark + 1);
  CheckPageEnd(m);
}

// Notes how many marks the page holds, which is where CancelLine cuts back to. Callers that move
// the paper must run CheckPageEnd first, since it may change the current page.
void StartLine(Machine& m) {
  m.s.lineGlyphs = m.CurrentPage().glyphs.size();
  m.s.lineRules = m.CurrentPage().underlines.size();
  m.s.lastAdvance = 0;
}

void CarriageReturn(Machine& m) {
  m.s.x = m.s.leftMargin;
  StartLine(m);
  if (m.s.autoLineFeed) LineFeed(m);
}

void LineFeed(Machine& m) {
  m.s.lineDoubleWidth = false;
  m.s.x = m.s.leftMargin;
  m.s.y += m.s.lineSpacing;
  CheckPageEnd(m);
  StartLine(m);
}

void LineFeeds(Machine& m, int count) {
  // Above a bottom margin each line may skip to the next page on its own: those go one by one.
  if (m.s.bottomMargin > 0 || count <= 1) {
    for (int i = 0; i < count; ++i) LineFeed(m);
    return;
  }
  m.s.lineDoubleWidth = false;
  m.s.x = m.s.leftMargin;
  m.s.y += count * m.s.lineSpacing;
  CheckPageEnd(m);
  StartLine(m);
}

void Feed(Machine& m, int32_t distance) {
  // Reverse feed stops at the top of the current page; it never returns to an earlier one.
  m.s.y = std::max(0, m.s.y + distance);
  CheckPageEnd(m);
  StartLine(m);
}

void FormFeed(Machine& m) {
  NewPage(m);
  m.s.y = 0;
  m.s.x = m.s.leftMargin;
  m.s.lineDoubleWidth = false;
  StartLine(m);
}

void VerticalTab(Machine& m) {
  PrinterState& s = m.s;
  if (s.verticalTabCount == 0) {
    m.Say("no vertical tab stops: a line feed");
    LineFeed(m);
    return;
  }
  for (int i = 0; i < s.verticalTabCount; ++i) {
    // A stop at the present position does not count, so repeated tabs keep moving down.
    if (s.verticalTabs[static_cast<size_t>(i)] > s.y) {
      s.y = s.verticalTabs[static_cast<size_t>(i)];
      s.x = s.leftMargin;
      s.lineDoubleWidth = false;
      m.Say("to the vertical tab stop at ", InchText(s.y));
      CheckPageEnd(m);
      StartLine(m);
      return;
    }
  }
  m.Say("no vertical tab stop below: to the next page");
  FormFeed(m);
}

void HorizontalTab(Machine& m) {
  PrinterState& s = m.s;
  int32_t target = -1;
  if (s.defaultTabs) {
    int32_t step = 8 * (ColumnWidth(m) + ExtraSpace(m));
    // At 10 cpi with no extra space a step is 8 * 108 = 864: from x = 1000 with left margin 0 the
    // target is 1728, and from exactly 864 it is also 1728.
    target = s.leftMargin + ((s.x - s.leftMargin) / step + 1) * step;
  } else {
    for (int i = 0; i < s.tabCount && target < 0; ++i)
      if (s.leftMargin + s.tabs[static_cast<size_t>(i)] > s.x) target = s.leftMargin + s.tabs[static_cast<size_t>(i)];
  }
  if (target < 0 || target > s.rightMargin) {
    m.Say("no tab stop before the right margin: ignored");
    return;
  }
  m.Say("to ", InchText(target), " from the page edge");
  s.x = target;
}

void Backspace(Machine& m) {
  PrinterState& s = m.s;
  int32_t back = s.proportional && s.lastAdvance > 0 ? s.lastAdvance : CharWidth(m, ' ') + ExtraSpace(m);
  s.x = std::max(s.leftMargin, s.x - back);
  // The last advance serves one backspace; a second in a row moves by the width of a space.
  s.lastAdvance = 0;
}

void CancelLine(Machine& m) {
  Page& page = m.CurrentPage();
  // SetPageLength can open a page without StartLine, leaving counts from a fuller page; the
  // minimum keeps resize from adding blank entries.
  page.glyphs.resize(std::min(page.glyphs.size(), m.s.lineGlyphs));
  page.underlines.resize(std::min(page.underlines.size(), m.s.lineRules));
  m.s.x = m.s.leftMargin;
  m.s.lastAdvance = 0;
}

void MoveTo(Machine& m, int32_t x, std::string_view what) {
  if (x < m.s.leftMargin || x > m.s.rightMargin) {
    m.Warn(std::string(what) + " outside the margins: ignored");
    m.Say(" (outside the margins: ignored)");
    return;
  }
  m.s.x = x;
  m.s.lastAdvance = 0;
}

std::string InchText(int32_t distance) {
  if (distance == 0) return "0 inch";
  std::string sign = distance < 0 ? "-" : "";
  int32_t d = distance < 0 ? -distance : distance;
  // 180 gives "1/6 inch", 1620 gives "3/2 inch" and 2160 gives "2 inches".
  int32_t g = std::gcd(d, kInch);
  int32_t num = d / g, den = kInch / g;
  if (den == 1) return sign + std::to_string(num) + (num == 1 ? " inch" : " inches");
  return sign + std::to_string(num) + "/" + std::to_string(den) + " inch";
}

}  // namespace preview
