/*
 * Draws framed pop-up menus and turns keys into the index of a chosen entry. InitPopup and then
 * AddPopupItem prepare a menu; entries must be in place before OpenPopup, because the window's
 * height comes from their count. ChoosePopup takes classified keys from ReadMenuKey and moves the
 * bar, moves the window, searches for a hot letter or returns, and it may be called repeatedly
 * while the menu is open. PopupMenu keeps the bar, place and window handle between calls, while
 * hotLetterFound carries the result of a search back to the loop.
 */
#include "tarvex3/popup.h"

#include <algorithm>
#include <cstring>

#include "console/pure/keys.h"
#include "tarvex3/screen_windows.h"

namespace tarvex3 {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kEnter = 13;

// The window stays within these columns and rows: the status line (row 0) and row 24 are never covered.
constexpr int kMoveFirstCol = 1, kMoveLastCol = 79;
constexpr int kMoveFirstRow = 1, kMoveLastRow = 23;

struct ExtendedClass {
  uint8_t scan;
  MenuKey key;
};
// Scan codes that ReadMenuKey lets through; an extended key without a row here never reaches the
// selection loop.
constexpr std::array kExtendedKeys = {
    ExtendedClass{console::scan::kUp, MenuKey::KeyUp},
    ExtendedClass{console::scan::kDown, MenuKey::KeyDown},
    ExtendedClass{console::scan::kLeft, MenuKey::KeyLeft},
    ExtendedClass{console::scan::kRight, MenuKey::KeyRight},
    ExtendedClass{console::scan::kCtrlUp, MenuKey::KeyCtrlUp},
    ExtendedClass{console::scan::kCtrlDown, MenuKey::KeyCtrlDown},
    ExtendedClass{console::scan::kF1, MenuKey::KeyHelp},
};
static_assert(kExtendedKeys.size() == 7);

// Fg and Bg undo the packing done in InitPopup: 0x70 gives foreground 0 and background 7.
uint8_t Fg(uint8_t attr) { return attr % 16; }
uint8_t Bg(uint8_t attr) { return attr / 16; }

// The colours stay set after the call, so the drawing functions go back to normalAttr when they
// finish; SetItemValue sets none itself and counts on that.
void UseAttr(console::TextWindows& win, uint8_t attr) {
  win.SetTextFg(Fg(attr));
  win.SetTextBg(Bg(attr));
}

// Makes the menu's window current; false when the menu is closed (there is nothing to draw on).
bool Target(console::TextWindows& win, const PopupMenu& menu) {
  if (!menu.window) return false;
  win.UseWin(menu.window);
  return true;
}

// Reads up to the terminating zero, so the padding blanks count as part of the text.
std::string_view TextOf(const PopupItem& item) { return std::string_view(item.text.data()); }

// Window text columns and lines start at 1 while the stored positions start at 0: with " File",
// hotPos 1 puts the F in column 2.
void PutHotLetter(console::TextWindows& win, const PopupItem& item) {
  win.PutText(item.x + item.hotPos + 1, item.y + 1, TextOf(item).substr(item.hotPos, 1), 1);
}

// The window's rectangle, frame included.
int Right(const PopupMenu& m) { return m.left + m.width + 1; }
// Top frame row plus the entries plus one for the bottom frame: top 4 with 10 entries ends on row
// 15.
int Bottom(const PopupMenu& m) { return m.top + m.count + 1; }

}  // namespace

void InitPopup(PopupMenu& menu, std::string_view title, uint16_t left, uint16_t top, uint16_t width,
               const MenuColours& colours) {
  menu = PopupMenu{};  // no entries, the bar on the first, closed
  title = title.substr(0, kMaxPopupTitle);
  std::copy(title.begin(), title.end(), menu.title.begin());
  menu.left = left;
  menu.top = top;
  menu.width = std::min<uint16_t>(width, kMaxItemText);
  // The bar swaps the two colours: fg 15 on bg 1 gives normal 31 and bar 241. Both must be below
  // 16 for the pair to fit the byte.
  menu.normalAttr = static_cast<uint8_t>(colours.bg * 16 + colours.fg);
  menu.barAttr = static_cast<uint8_t>(colours.fg * 16 + colours.bg);
  menu.hotAttr = static_cast<uint8_t>(colours.bg * 16 + colours.hotFg);
}

void AddPopupItem(PopupMenu& menu, std::string_view text, char hotLetter) {
  if (menu.count >= kMaxPopupItems) return;
  PopupItem& item = menu.items[menu.count];
  // Zeroes the whole array, which is one longer than the longest text, so the entry stays
  // terminated after the copy and the padding.
  item = PopupItem{};
  text = text.substr(0, kMaxItemText);
  std::copy(text.begin(), text.end(), item.text.begin());
  const size_t padded = std::max<size_t>(menu.width, text.size());
  std::fill(item.text.data() + text.size(), item.text.data() + padded, ' ');
  const std::string_view shown = TextOf(item).substr(0, menu.width);
  // The exact comparison lets a capital inside a word serve: " paraGraph" with 'G' gives 5.
  // SeekHotLetter raises typed letters to capitals, so a lower-case hot letter could not be
  // matched by a key.
  const size_t hot = shown.find(hotLetter);
  item.hotPos = hot == std::string_view::npos ? 0 : static_cast<uint16_t>(hot);
  item.x = 0;
  item.y = menu.count;
  ++menu.count;
}

void SetItemValue(console::TextWindows& win, PopupMenu& menu, int index, std::string_view value) {
  if (index < 0 || index >= menu.count) return;
  PopupItem& item = menu.items[static_cast<size_t>(index)];
  const std::string_view text = TextOf(item);
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash + 2 >= static_cast<size_t>(kMaxItemText)) return;
  const size_t from = dash + 2;
  // The stored length never shrinks. " Save -" padded to 20 has its dash at 6, so from is 8 and
  // end 20: "block" fills 8 to 12 and blanks the rest.
  const size_t end = std::max(text.size(), std::min(from + value.size(), static_cast<size_t>(kMaxItemText)));
  // From the character after the dash: an entry that ends at its dash gets its blank there too.
  char* const chars = item.text.data();
  std::fill(chars + std::min(from, text.size()), chars + end, ' ');
  value = value.substr(0, end - from);
  std::copy(value.begin(), value.end(), chars + from);
  // The value and the blanks after it, so that a shorter value leaves nothing of a longer one.
  if (Target(win, menu)) {
    win.PutText(static_cast<int>(from) + 1, index + 1, TextOf(item).substr(from), static_cast<int>(end - from));
  }
}

void OpenPopup(console::TextWindows& win, PopupMenu& menu) {
  // A menu that is already open keeps its window and is only redrawn and raised.
  if (!menu.window) {
    const uint8_t fg = Fg(menu.normalAttr), bg = Bg(menu.normalAttr);
    const console::WindowSpec spec = console::MakeWindowSpec(
        menu.left, menu.top, static_cast<uint16_t>(Right(menu)), static_cast<uint16_t>(Bottom(menu)), fg, bg,
        console::WindowCursor::Hidden, console::LineWrap::Off, console::StartAs::Shown, console::WindowFrame::Drawn,
        kDoubleFrame, fg, bg);
    menu.window = win.OpenWin(spec);
    // With no window the menu counts as closed, so a following ChoosePopup returns kPopupEscape
    // and the caller's loop can end.
    if (!menu.window) return;
    if (menu.title[0] != '\0') win.TitleWin(menu.window, menu.title.data(), console::TitlePlacement::UpperCentre);
  }
  win.UseWin(menu.window);
  UseAttr(win, menu.normalAttr);
  for (uint16_t i = 0; i < menu.count; ++i) {
    PopupItem& item = menu.items[i];
    item.x = 0;
    item.y = i;
    win.PutText(1, i + 1, TextOf(item), menu.width);
  }
  win.RaiseWin(menu.window);
}

void ClosePopup(console::TextWindows& win, PopupMenu& menu) { win.CloseWin(menu.window); }

void DrawItem(console::TextWindows& win, const PopupMenu& menu, int index, Bar bar) {
  if (index < 0 || index >= menu.count || !Target(win, menu)) return;
  const bool highlighted = bar == Bar::On;
  const PopupItem& item = menu.items[static_cast<size_t>(index)];
  UseAttr(win, highlighted ? menu.barAttr : menu.normalAttr);
  win.PutText(item.x + 1, item.y + 1, TextOf(item), menu.width);
  // The whole text has just been written in one colour, so the hot letter goes over it last.
  if (!highlighted) {
    UseAttr(win, menu.hotAttr);
    PutHotLetter(win, item);
  }
  UseAttr(win, menu.normalAttr);
}

void DrawHotLetters(console::TextWindows& win, const PopupMenu& menu, Choice choice) {
  if (!Target(win, menu)) return;
  const bool active = choice == Choice::Awaited;
  for (uint16_t i = 0; i < menu.count; ++i) {
    const bool onBar = i == menu.selected;
    if (active && onBar) continue;
    // Once the choice is made, each letter takes the colour of its own entry, which hides it both
    // on and off the bar.
    UseAttr(win, active ? menu.hotAttr : onBar ? menu.barAttr : menu.normalAttr);
    PutHotLetter(win, menu.items[i]);
  }
  UseAttr(win, menu.normalAttr);
}

int16_t ChoosePopup(PopupIo& io, PopupMenu& menu) {
  // Nested menus share this flag, so a hit left by a sub-menu must be cleared, or the first key
  // here would count as a choice.
  io.hotLetterFound = false;
  if (!Target(io.windows, menu) || menu.count == 0) return kPopupEscape;
  DrawHotLetters(io.windows, menu, Choice::Awaited);
  // Also restores the bar after SetItemValue has written over the selected entry in normal
  // colours, as happens after an option is toggled.
  DrawItem(io.windows, menu, menu.selected, Bar::On);
  for (;;) {
    const MenuKeyEvent ev = ReadMenuKey(io.con, io.keyboard);
    switch (ev.key) {
      case MenuKey::KeyEscape:
        return kPopupEscape;
      case MenuKey::KeyHelp:
        return kPopupHelp;
      case MenuKey::KeyUp:
        DrawItem(io.windows, menu, menu.selected, Bar::Off);
        // The index is unsigned, so stepping up from 0 is handled apart and goes to the last
        // entry.
        menu.selected = menu.selected == 0 ? menu.count - 1 : menu.selected - 1;
        DrawItem(io.windows, menu, menu.selected, Bar::On);
        break;
      case MenuKey::KeyDown:
        DrawItem(io.windows, menu, menu.selected, Bar::Off);
        menu.selected = static_cast<uint16_t>((menu.selected + 1) % menu.count);
        DrawItem(io.windows, menu, menu.selected, Bar::On);
        break;
      case MenuKey::KeyLeft:
        MovePopup(io.windows, menu, MoveDirection::Left);
        break;
      case MenuKey::KeyRight:
        MovePopup(io.windows, menu, MoveDirection::Right);
        break;
      case MenuKey::KeyCtrlUp:
        MovePopup(io.windows, menu, MoveDirection::Up);
        break;
      case MenuKey::KeyCtrlDown:
        MovePopup(io.windows, menu, MoveDirection::Down);
        break;
      case MenuKey::KeyChar:
        SeekHotLetter(io.windows, menu, ev.ch, io.hotLetterFound);
        break;
    }
    // Enter has passed through SeekHotLetter as well, which ignores it and leaves the bar where it
    // was, so the selected entry is returned.
    if ((ev.key == MenuKey::KeyChar && ev.ch == kEnter) || io.hotLetterFound) {
      DrawHotLetters(io.windows, menu, Choice::Made);
      return static_cast<int16_t>(menu.selected);
    }
  }
}

void SeekHotLetter(console::TextWindows& win, PopupMenu& menu, uint8_t c, bool& hotLetterFound) {
  // Refusing the blank matters because an entry without its hot letter has hotPos 0, often a
  // blank. The count test keeps the modulo below from dividing by zero.
  if (c == ' ' || c == kEnter || menu.count == 0) return;
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
  const uint16_t start = menu.selected;
  bool match = false;
  // Starts after the bar and tests the bar's own entry last. In the Edit menu, B on Block (0)
  // finds Bookmark (4), and B on Bookmark wraps round to Block. Without a match the bar ends where
  // it began.
  do {
    menu.selected = static_cast<uint16_t>((menu.selected + 1) % menu.count);
    const PopupItem& item = menu.items[menu.selected];
    match = static_cast<uint8_t>(item.text[item.hotPos]) == c;
  } while (menu.selected != start && !match);
  if (menu.selected != start) {
    DrawItem(win, menu, start, Bar::Off);
    DrawItem(win, menu, menu.selected, Bar::On);
  }
  hotLetterFound = match;
}

// Each limit is tested on the edge that moves towards it, frame included: a menu of width 9 stops
// going right at left 69, where its right edge is 79.
void MovePopup(console::TextWindows& win, PopupMenu& menu, MoveDirection direction) {
  switch (direction) {
    case MoveDirection::Up:
      if (menu.top > kMoveFirstRow) --menu.top;
      break;
    case MoveDirection::Down:
      if (Bottom(menu) < kMoveLastRow) ++menu.top;
      break;
    case MoveDirection::Left:
      if (menu.left > kMoveFirstCol) --menu.left;
      break;
    case MoveDirection::Right:
      if (Right(menu) < kMoveLastCol) ++menu.left;
      break;
  }
  win.ResizeWin(menu.window, menu.left, menu.top, Right(menu), Bottom(menu));
}

MenuKeyEvent ReadMenuKey(console::Console& con, KeyboardState& kb) {
  for (;;) {
    bool extended = false, ctrl = false;
    const uint8_t c = ReadBiosKey(con, kb, extended, ctrl);
    // Plain keys leave here, so the table below compares scan codes only and a character with the
    // same number cannot be taken for an arrow.
    if (!extended) return MenuKeyEvent{c == kEsc ? MenuKey::KeyEscape : MenuKey::KeyChar, c};
    for (const ExtendedClass& e : kExtendedKeys) {
      if (e.scan == c) return MenuKeyEvent{e.key, c};
    }
  }
}

}  // namespace tarvex3
