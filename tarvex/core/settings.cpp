/*
 * Builds the default ruler and folds configured colour numbers into screen attributes.
 */
#include "tarvex/core/settings.h"

#include "console/pure/screen.h"
#include "tarvex/core/config.h"

namespace tarvex {

std::string DefaultRuler() { return BuildRuler(kDefaultLeftMargin, kDefaultRightMargin, ""); }

uint8_t ColourAttr(int foreground, int background) {
  // A negative number leaves a negative remainder, so 32 is added: -1 becomes 31, colour 15
  // blinking.
  int fg = ((foreground % 32) + 32) % 32;
  int bg = ((background % 8) + 8) % 8;
  return console::MakeAttr(fg & 15, bg, fg >= 16);
}

uint8_t PairAttr(const Settings& settings, Colours pair) {
  int slot = static_cast<int>(pair) * 2;
  return ColourAttr(settings.colourSlots[slot], settings.colourSlots[slot + 1]);
}

}  // namespace tarvex
