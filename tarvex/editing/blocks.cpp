#include "tarvex/editing/blocks.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <string>
#include <string_view>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr int kIndicatorRow = 2, kIndicatorCol = 15;
constexpr std::string_view kBlockOn = "Block On";

constexpr int kFirstScreenRow = 4;  // the top of the Screen-mode window; the repaint after the menu starts here
// The whole text window of Screen mode, drawn again after the menu.
constexpr Box kWindowArea{kFirstScreenRow, kLastWindowRow, 2, 79};

constexpr Box kMenuBox{6, 9, 5, 14};
constexpr std::string_view kMenuTitle = " Block ";
constexpr std::array<std::string_view, 2> kMenuItems = {"Remove", "Copy"};
constexpr std::string_view kMenuHotKeys = "RC";
static_assert(kMenuHotKeys.size() == kMenuItems.size());
static_assert(kMenuBox.InnerTop() + static_cast<int>(kMenuItems.size()) == kMenuBox.bottom);
static_assert(kWindowArea.Covers(kMenuBox));
enum MenuChoice { kRemove = 1, kCopy = 2 };

std::string& Line(Program& p, int n) { return p.doc.lines[static_cast<size_t>(n)]; }

// The characters of `line` before position `pos`: the whole line when pos lies beyond its end.
std::string Head(const std::string& line, int pos) {
  return line.substr(0, std::min(static_cast<size_t>(std::max(pos - 1, 0)), line.size()));
}

// The characters of `line` from position `pos` to its end: nothing when pos lies beyond its end.
std::string Tail(const std::string& line, int pos) {
  size_t from = static_cast<size_t>(std::max(pos - 1, 0));
  return from >= line.size() ? std::string() : line.substr(from);
}

// The block indicator ("Block On" on row 2): shown while a begin is marked, else blanked.
enum class Indicator : uint8_t { Off, On };
void WriteIndicator(Program& p, Indicator indicator) {
  SetColours(p, Colours::Normal);
  Write(p, kIndicatorRow, kIndicatorCol, indicator == Indicator::On ? kBlockOn : std::string_view("        "));
}
static_assert(kBlockOn.size() == 8);

// The held text: from the begin line at the begin position to just before the end position on the end line.
void FillBuffer(Program& p) {
  BlockState& b = p.block;
  const int n = b.endLine - b.beginLine + 1;
  b.buffer.assign(static_cast<size_t>(n), std::string());
  const std::string& first = Line(p, b.beginLine);
  if (n == 1) {
    b.buffer[0] = Tail(Head(first, b.endPos), b.beginPos);
    return;
  }
  b.buffer[0] = Tail(first, b.beginPos);
  for (int k = 2; k < n; ++k) b.buffer[static_cast<size_t>(k - 1)] = Line(p, b.beginLine + k - 1);
  b.buffer[static_cast<size_t>(n - 1)] = Head(Line(p, b.endLine), b.endPos);
}

// The block in the normal colours reversed. Positions are compared with display columns as they are.
void HighlightBlock(Program& p) {
  const BlockState& b = p.block;
  const Cursor& c = p.cursor;
  const int fg = p.settings.colourSlots[0], bg = p.settings.colourSlots[1];
  p.pen.attr = ColourAttr(bg, fg);
  HideCursor(p);
  for (int row = p.modes.windowTop; row <= kLastWindowRow; ++row) {
    const int n = row + c.currentLine - c.cursorRow;
    if (n < b.beginLine || n > b.endLine) continue;
    const std::string visible = VisibleText(Line(p, n));
    int first = c.viewLeft;
    int last = std::min(c.viewLeft + kWindowWidth - 1, static_cast<int>(visible.size()));
    if (n == b.beginLine && b.beginPos > first) first = b.beginPos;
    if (n == b.endLine) last = std::min(last, b.endPos - 1);
    if (first > last) continue;
    Write(p, row, first - c.viewLeft + 2,
          std::string_view(visible).substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
  }
  SetColours(p, Colours::Normal);
}

// Cuts the block out of the document; the cursor goes to where the block began.
void RemoveBlock(Program& p) {
  const BlockState& b = p.block;
  Document& doc = p.doc;
  Cursor& c = p.cursor;
  const int n = b.endLine - b.beginLine + 1;
  const bool onEndLine = c.currentLine == b.endLine;

  Line(p, b.beginLine) = Joined(Head(Line(p, b.beginLine), b.beginPos), Tail(Line(p, b.endLine), b.endPos));
  if (n > 1) {
    doc.lines.Remove(static_cast<size_t>(b.beginLine) + 1, static_cast<size_t>(doc.lineCount),
                     static_cast<size_t>(n - 1));
    doc.lineCount -= n - 1;
    if (onEndLine) c.cursorRow = std::max(p.modes.windowTop, c.cursorRow - (n - 1));
  }

  const std::string& line = Line(p, b.beginLine);
  c.currentLine = b.beginLine;
  c.cursorPos = RestingPosition(line, std::min(b.beginPos, static_cast<int>(line.size()) + 1));
  int pos = c.cursorPos;
  c.cursorCol = PositionToColumn(line, pos);
}

// Remove, Copy, or ESC (the block is given up); then the window is drawn again without box and highlight.
void BlockMenu(Program& p) {
  const MenuSpec menu{kMenuTitle, kMenuItems, kMenuHotKeys};
  int& selection = p.menus.Of(MenuId::Block);
  selection = 1;  // the block menu always opens on Remove
  const int choice = MenuInBox(p, kMenuBox, selection, menu, Colours::Dialog);
  if (choice == 0) {
    p.block.stage = BlockStage::None;
    p.block.buffer.clear();
  } else if (choice == kRemove) {
    RemoveBlock(p);
  }
  // kCopy: the buffer is all that was needed.
  CloseBox(p, kWindowArea);
  RefreshLine(p, Repaint::Window);
}

// The held block into the document at the cursor, which stays at the start of the pasted text.
void PasteBlock(Program& p) {
  const BlockState& b = p.block;
  Document& doc = p.doc;
  const int n = static_cast<int>(b.buffer.size());
  if (doc.lineCount + n > doc.capacity) {
    ErrorBox(p, msg::kBlockTooLarge);
    RefreshLine(p, Repaint::CursorRow);
    return;
  }
  const int at = p.cursor.currentLine, pos = p.cursor.cursorPos;
  std::string& line = Line(p, at);
  // The pieces are joined so that an open code in one never hides the next.
  if (n == 1) {
    line = Joined(Joined(Head(line, pos), b.buffer[0]), Tail(line, pos));
  } else {
    const std::string tail = Tail(line, pos);
    line = Joined(Head(line, pos), b.buffer[0]);
    doc.lines.InsertEmpty(static_cast<size_t>(at) + 1, static_cast<size_t>(doc.lineCount + n - 1),
                          static_cast<size_t>(n - 1));
    for (int k = 2; k < n; ++k) Line(p, at + k - 1) = b.buffer[static_cast<size_t>(k - 1)];
    Line(p, at + n - 1) = Joined(b.buffer[static_cast<size_t>(n - 1)], tail);
    doc.lineCount += n - 1;
  }
  p.cursor.cursorPos = RestingPosition(line, pos);  // past a marker that closed an open code before the text
  RefreshLine(p, Repaint::Window);
}

}  // namespace

void MarkBlock(Program& p) {
  BlockState& b = p.block;
  const Cursor& c = p.cursor;
  if (b.stage != BlockStage::BeginMarked) {
    b.beginLine = c.currentLine;
    b.beginPos = c.cursorPos;
    b.stage = BlockStage::BeginMarked;
    WriteIndicator(p, Indicator::On);
    RefreshLine(p, Repaint::CursorRow);
    return;
  }

  b.endLine = c.currentLine;
  b.endPos = c.cursorPos;
  // The begin is not tracked through edits: a begin below the text that remains counts as its last line.
  b.beginLine = std::clamp(b.beginLine, 1, p.doc.lineCount);
  if (b.beginLine > b.endLine) {
    std::swap(b.beginLine, b.endLine);
    std::swap(b.beginPos, b.endPos);
  } else if (b.beginLine == b.endLine && b.beginPos > b.endPos) {
    std::swap(b.beginPos, b.endPos);
  }

  if (b.beginLine == b.endLine && b.beginPos == b.endPos) {
    b.stage = BlockStage::None;
    b.buffer.clear();
    WriteIndicator(p, Indicator::Off);
    RefreshLine(p, Repaint::CursorRow);
    return;
  }

  FillBuffer(p);
  b.stage = BlockStage::Held;
  HighlightBlock(p);
  BlockMenu(p);
  WriteIndicator(p, Indicator::Off);
}

void PasteKey(Program& p) {
  if (p.block.stage == BlockStage::Held) PasteBlock(p);
}

}  // namespace tarvex
