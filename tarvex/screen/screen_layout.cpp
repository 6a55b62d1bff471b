/*
 * Paints the editor's screen from the program state: a menu row, a frame, the document text inside
 * it and a ruler below. DrawScreen clears everything and draws no document text, so a window
 * refresh has to follow it. RefreshLine first settles viewLeft, the horizontal scroll that
 * RulerView and RepaintRegion both read, and then repaints one row or, through RefreshWindow, the
 * whole window.
 */
#include "tarvex/screen/screen_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/pure/screen.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/screen/display.h"

namespace tarvex {

namespace {

constexpr std::string_view kMenuHint = " [ESC] for Menu";
constexpr std::string_view kColLine = "Col:      Line:";
constexpr std::string_view kInsertWord = " Insert   ";
constexpr std::string_view kOvertypeWord = " Overtype ";
// Equal lengths let either word fully cover the other when the mode is toggled.
static_assert(kInsertWord.size() == kOvertypeWord.size());

int FrameTopRow(const Program& p) { return p.modes.mode == kScreenMode ? 3 : 15; }

}  // namespace

std::string RulerView(const Program& p) {
  const std::string& ruler = p.settings.ruler;
  // viewLeft counts from 1, so a view starting at column 51 reads the ruler from index 50.
  size_t from = static_cast<size_t>(p.cursor.viewLeft - 1);
  // substr throws when the start lies past the end, so a view scrolled beyond the ruler yields an
  // empty string.
  if (from >= ruler.size()) return {};
  return ruler.substr(from, kWindowWidth);
}

void ShowInsertWord(Program& p) {
  SetColours(p, Colours::MainMenu);
  Write(p, 1, 68, p.settings.insertMode ? kInsertWord : kOvertypeWord);
}

void DrawScreen(Program& p) {
  SetColours(p, Colours::Normal);
  ClearScreen(p);
  HideCursor(p);
  if (p.block.stage == BlockStage::BeginMarked) Write(p, 2, 15, "Block On");

  SetColours(p, Colours::MainMenu);
  Write(p, 1, 1, std::string(79, ' '));
  Write(p, 1, 1, kMenuHint);
  Write(p, 1, 45, kColLine);
  ShowInsertWord(p);

  SetColours(p, Colours::Normal);
  int top = FrameTopRow(p);
  Write(p, top, 1, glyph::kMixedTopLeft + std::string(kWindowWidth, glyph::kSingleLine) + glyph::kMixedTopRight);
  for (int row = top + 1; row <= kLastWindowRow; ++row) {
    Write(p, row, 1, std::string(1, glyph::kDoubleBar));
    Write(p, row, 80, std::string(1, glyph::kDoubleBar));
  }
  Write(p, 23, 1, glyph::kMixedBottomLeft + std::string(kWindowWidth, glyph::kSingleLine) + glyph::kMixedBottomRight);
  Write(p, 24, 2, RulerView(p));
}

void ShowStatus(Program& p) {
  SetColours(p, Colours::MainMenu);
  HideCursor(p);
  Write(p, 1, 49, RightAligned(p.cursor.cursorCol, 4));
  Write(p, 1, 60, RightAligned(p.cursor.currentLine, 6));

  SetColours(p, Colours::Normal);
  // Read in place: a line only read is not one an undo step has to keep.
  const std::string_view line = p.doc.lines.View(static_cast<size_t>(p.cursor.currentLine));
  // Padding to five blanks wipes a longer name left from the previous cursor position.
  std::string name(5, ' ');
  if (IsMarkerAt(line, p.cursor.cursorPos)) {
    std::string_view code = EffectName(line, p.cursor.cursorPos);
    name.replace(0, code.size(), code);
  }
  Write(p, 2, 2, name);
}

void RepaintRegion(Program& p, int top, int bottom, int left, int right) {
  HideCursor(p);
  std::array<char, console::Screen::kCols> cells;
  // A right edge left of the left edge gives width 0, not a huge unsigned value.
  const size_t width = std::min(static_cast<size_t>(std::max(right - left + 1, 0)), cells.size());
  const long first = left + p.cursor.viewLeft - 2;  // the display column of the row's first cell
  for (int r = top; r <= bottom; ++r) {
    std::fill_n(cells.begin(), width, ' ');
    int n = r + p.cursor.currentLine - p.cursor.cursorRow;
    bool shown = !(p.modes.mode == kFileMode && r < 15);
    if (shown && n >= 1 && n <= p.doc.capacity && static_cast<size_t>(n) < p.doc.lines.size())
      CopyVisibleColumns(p.doc.lines.View(static_cast<size_t>(n)), first, {cells.data(), width});
    Write(p, r, left, std::string_view(cells.data(), width));
  }
}

void RefreshLine(Program& p, Repaint repaint) {
  Cursor& c = p.cursor;
  bool full = repaint == Repaint::Window;
  // Repeats until the cursor fits: column 130 with viewLeft 1 gives screen column 131, then 81,
  // then 31 at viewLeft 101. A step of 50 is narrower than the 78-column window, so it cannot
  // overshoot and swing back.
  while (true) {
    c.screenCol = c.cursorCol - c.viewLeft + 2;
    if (c.screenCol < 2 && c.viewLeft > 1) {
      c.viewLeft -= 50;
      full = true;
    } else if (c.screenCol > 79) {
      c.viewLeft += 50;
      full = true;
    } else {
      break;
    }
  }
  if (full) {
    RefreshWindow(p, RulerRow::Draw);
  } else {
    SetColours(p, Colours::Normal);
    RepaintRegion(p, c.cursorRow, c.cursorRow, 2, 79);
  }
}

void RefreshWindow(Program& p, RulerRow ruler) {
  SetColours(p, Colours::Normal);
  RepaintRegion(p, p.modes.windowTop, kLastWindowRow, 2, 79);
  if (ruler == RulerRow::Draw) {
    // Blanks the row first because RulerView may return fewer than 78 characters.
    Write(p, 24, 2, std::string(kWindowWidth, ' '));
    Write(p, 24, 2, RulerView(p));
  }
}

}  // namespace tarvex
