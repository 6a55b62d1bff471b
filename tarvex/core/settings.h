// The settings of tarvex: what VARN.CFG sets, with the defaults that hold before it is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvex {

inline constexpr int kEffectCount = 11;
inline constexpr int kControlCount = 7;

// The printer controls, as indexes of Settings::controls.
enum Control : uint8_t { kLineFeed, kFormFeed, kCharacterSet, kLineSpacing, kMicroSpacing, kPageLength, kReset };
static_assert(kReset + 1 == kControlCount);

// The four colour pairs, in the order of their COL slots (COL01/COL02 are the normal pair, ...).
enum class Colours { Normal = 0, MainMenu = 1, PullDown = 2, Dialog = 3 };

// The margins before any LEFMG or RITMG line.
inline constexpr int kDefaultLeftMargin = 1;
inline constexpr int kDefaultRightMargin = 78;

// The ruler before any TBPOS line: marks at the default margins, no tab stops.
std::string DefaultRuler();

struct Settings {
  int capacity = 1000;
  bool noBeep = false;
  std::string startMacro;
  int rightMargin = kDefaultRightMargin;
  int leftMargin = kDefaultLeftMargin;
  std::string ruler = DefaultRuler();  // indexed by display column: ruler[c - 1] is column c
  int topMargin = 6;
  int linesPerPage = 54;
  bool numericParameter = false;
  int startMode = 3;
  bool insertMode = false;
  // COL01..COL08: foreground and background of the normal, main-menu, pull-down and dialog pairs.
  std::array<int, 8> colourSlots{7, 0, 1, 12, 2, 14, 8, 3};
  std::array<std::string, kEffectCount> effectOn;   // NLQON .. SUBON
  std::array<std::string, kEffectCount> effectOff;  // NLQOF .. SUBOF
  std::array<std::string, kControlCount> controls;  // LFEED, FFEED, CHC.., LNS.., MSS.., PGL.., RES..
  std::string configPath;                           // the prefix followed by "VARN.CFG"; Load config changes it
  std::string setupPrefix;                          // of VARN.CFG and VARN.MAC, found at start-up (setup_files.h)
};

// The screen attribute of a colour pair. A background shows as its value modulo 8; a foreground of 16 to 31
// blinks. Values the screen cannot show are taken modulo 32 (foreground) and 8 (background), so that no
// configured colour can stop the program.
uint8_t PairAttr(const Settings& settings, Colours pair);
// The attribute for an explicit foreground and background (the same rules).
uint8_t ColourAttr(int foreground, int background);

}  // namespace tarvex
