#include "tarvex/core/settings.h"

#include "console/pure/screen.h"

namespace tarvex {

std::string DefaultRuler() {
  std::string ruler(1, static_cast<char>(192));
  ruler.append(76, static_cast<char>(196));
  ruler.push_back(static_cast<char>(217));
  return ruler;
}

uint8_t ColourAttr(int foreground, int background) {
  int fg = ((foreground % 32) + 32) % 32;
  int bg = ((background % 8) + 8) % 8;
  return console::MakeAttr(fg & 15, bg, fg >= 16);
}

uint8_t PairAttr(const Settings& settings, Colours pair) {
  int slot = static_cast<int>(pair) * 2;
  return ColourAttr(settings.colourSlots[slot], settings.colourSlots[slot + 1]);
}

}  // namespace tarvex
