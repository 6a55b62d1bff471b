// The settings of the front end and its colour table, with their defaults.
#pragma once

#include <cstdint>

namespace tarvex3 {

// The right margin of the defaults, which the left-margin setting also falls back to.
inline constexpr uint16_t kDefaultRightMargin = 78;

// The colours one menu level is drawn in; a menu derives its three attributes from them.
struct MenuColours {
  uint8_t fg;
  uint8_t bg;
  uint8_t hotFg;

  bool operator==(const MenuColours&) const = default;
};

// Seventeen colour numbers (0-15, the PC text colours). The configuration keys COL01 to COL14 set them in
// the order below, but for the three hot-letter colours, which have no key.
struct ColourTable {
  uint8_t normalFg;
  uint8_t normalBg;
  MenuColours mainMenuColours;
  MenuColours subMenuColours;
  MenuColours innerMenuColours;
  uint8_t spareFg;
  uint8_t spareBg;
  uint8_t helpFg;
  uint8_t helpBg;
  uint8_t errorFg;
  uint8_t errorBg;

  bool operator==(const ColourTable&) const = default;
};

// One instance for the run. The five menu options are toggled in the Options menu and kept for the run;
// the margins, page lines, start mode, autosave value, insert mode and numericParameter are stored for
// the editor and used by nothing else in this version.
struct FrontEndSettings {
  uint16_t rightMargin;
  uint16_t leftMargin;
  uint16_t topMargin;
  uint16_t linesPerPage;
  uint16_t startMode;
  uint16_t autoSaveValue;
  bool numericParameter;
  bool noBeep;
  bool insertMode;
  bool wordWrap;
  bool autoIndent;
  bool effectsOption;
  bool justification;
  bool autoSave;

  bool operator==(const FrontEndSettings&) const = default;
};

// Fills the colour table with its defaults.
void SetDefaultColours(ColourTable& colours);
// Every setting gets its default; the five menu options are switched off.
void SetDefaultSettings(FrontEndSettings& settings);

}  // namespace tarvex3
