// The menu widget: a vertical list with hot letters and a reversed bar, inside a box the caller drew.
#pragma once

#include <span>
#include <string_view>

#include "tarvex/core/program.h"
#include "tarvex/screen/box.h"

namespace tarvex {

struct MenuSpec {
  std::string_view title;                     // on the box's top border; empty for none
  std::span<const std::string_view> items;
  std::string_view hotKeys;                   // character k chooses item k
};

// Shows the menu in its box, the title on the top border and the first item just inside the frame's corner,
// in the colours fg on bg, and returns the item chosen (Enter, or its hot key at once), or 0 for ESC.
// `selection` is the item highlighted when the menu opens and keeps the one highlighted or chosen last.
int ShowMenu(Program& p, const Box& box, int& selection, const MenuSpec& menu, int fg, int bg);
// The same in one of the configured colour pairs.
int ShowMenu(Program& p, const Box& box, int& selection, const MenuSpec& menu, Colours pair);
// Draws the box, shows the menu in it and closes the box: the item chosen, or 0 for ESC.
int MenuInBox(Program& p, const Box& box, int& selection, const MenuSpec& menu, Colours pair);

}  // namespace tarvex
