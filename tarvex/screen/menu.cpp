/*
 * Draws a menu's title and items and follows the keys until an item is chosen or ESC is pressed.
 * ShowMenu runs the key loop and moves the selection, while MenuView paints single rows: the bar
 * moves by painting the old row as a plain item and the new one reversed. The selection belongs to
 * the caller and outlives the call.
 */
#include "tarvex/screen/menu.h"

#include <algorithm>
#include <string>

#include "console/pure/keys.h"
#include "tarvex/core/rounding.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"

namespace tarvex {

namespace {

constexpr int kHotLetterColour = 15;

struct MenuView {
  Program& p;
  int firstRow;
  int column;
  const MenuSpec& menu;
  int fg;
  int bg;
  // The widest of the title and the items. Rows are drawn one column wider for the leading blank,
  // so the frame must leave room for width + 1.
  size_t width;

  // Item k in the menu's colours with its hot letter in colour 15.
  void DrawItem(int k) {
    std::string_view item = menu.items[static_cast<size_t>(k - 1)];
    std::string text = " " + std::string(item);
    text.resize(width + 1, ' ');
    int row = firstRow + k - 1;
    p.pen.attr = ColourAttr(fg, bg);
    Write(p, row, column, text);
    if (static_cast<size_t>(k - 1) < menu.hotKeys.size()) {
      // Finds the first match and minds the case; an item without its hot key in the text gets no
      // coloured letter.
      size_t at = item.find(menu.hotKeys[static_cast<size_t>(k - 1)]);
      if (at != std::string_view::npos) {
        p.pen.attr = ColourAttr(kHotLetterColour, bg);
        Write(p, row, column + static_cast<int>(at) + 1, item.substr(at, 1));
      }
    }
    p.pen.attr = ColourAttr(fg, bg);
  }

  // The selected item with its leading blank in the reversed colours, without its hot letter.
  void DrawBar(int k) {
    std::string text = " " + std::string(menu.items[static_cast<size_t>(k - 1)]);
    text.resize(width + 1, ' ');
    p.pen.attr = ColourAttr(bg, fg);
    Write(p, firstRow + k - 1, column, text);
    p.pen.attr = ColourAttr(fg, bg);
  }
};

}  // namespace

int ShowMenu(Program& p, const Box& box, int& selection, const MenuSpec& menu, int fg, int bg) {
  const int firstRow = box.InnerTop(), column = box.InnerLeft();
  const int count = static_cast<int>(menu.items.size());
  p.pen.attr = ColourAttr(fg, bg);
  HideCursor(p);
  // DrawBar indexes the items with this value, so one out of range falls back to the first item.
  if (selection < 1 || selection > count) selection = 1;

  size_t width = menu.title.size();
  for (std::string_view item : menu.items) width = std::max(width, item.size());
  MenuView view{p, firstRow, column, menu, fg, bg, width};

  if (!menu.title.empty()) {
    // A title of 7 in a width of 11 leaves 4 columns over and starts 2 columns in.
    int at = column + HalfRoundedToEven(static_cast<int>(width - menu.title.size()));
    Write(p, firstRow - 1, at, menu.title);
  }
  for (int k = 1; k <= count; ++k) view.DrawItem(k);

  int previous = selection;
  while (true) {
    // The plain row must come before the bar: on the first turn both are the same row, and the bar
    // has to win.
    view.DrawItem(previous);
    view.DrawBar(selection);
    previous = selection;
    KeyEvent key = ReadKey(p, Letters::Upcase);
    if (key.extended) {
      if (key.code == console::scan::kUp) selection = selection == 1 ? count : selection - 1;
      if (key.code == console::scan::kDown) selection = selection == count ? 1 : selection + 1;
      continue;
    }
    if (key.control) {
      if (key.code == kEnter) return selection;
      if (key.code == kEscape) return 0;
      continue;
    }
    size_t hot = menu.hotKeys.find(static_cast<char>(key.code));
    // The cast to char drops the high byte, so a code of 256 or more could match a hot key by
    // accident. A hot key beyond the last item is passed over.
    if (key.code < 256 && hot != std::string_view::npos && static_cast<int>(hot) < count) {
      selection = static_cast<int>(hot) + 1;
      view.DrawItem(previous);
      view.DrawBar(selection);
      return selection;
    }
  }
}

int ShowMenu(Program& p, const Box& box, int& selection, const MenuSpec& menu, Colours pair) {
  // Each pair takes two neighbouring slots, the foreground first and then the background.
  size_t slot = static_cast<size_t>(pair) * 2;
  return ShowMenu(p, box, selection, menu, p.settings.colourSlots[slot], p.settings.colourSlots[slot + 1]);
}

int MenuInBox(Program& p, const Box& box, int& selection, const MenuSpec& menu, Colours pair) {
  return InBox(p, box, pair, [&] { return ShowMenu(p, box, selection, menu, pair); });
}

}  // namespace tarvex
