#include "tarvex/menus/menu_tree.h"

#include <array>
#include <span>
#include <string_view>

#include "tarvex/menus/file_menu.h"
#include "tarvex/menus/help_quit.h"
#include "tarvex/printer/controls.h"
#include "tarvex/printer/effects.h"
#include "tarvex/printer/printing.h"
#include "tarvex/editing/ruler_editor.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/modes.h"

namespace tarvex {

namespace {

using Command = void (*)(Program&);

int Show(Program& p, int firstRow, int column, MenuId id, const MenuSpec& menu, Colours pair) {
  return ShowMenu(p, firstRow, column, p.menus.Of(id), menu, pair);
}

// Main menu.
constexpr std::array<std::string_view, 6> kMainItems = {"Varn", "Fonts", "Printer ", "Options", "Help", "Quit"};
constexpr MenuSpec kMainMenu{" Main ", kMainItems, "VFPOHQ"};

// Fonts menu and the On/oFf box of each effect.
constexpr std::array<std::string_view, 11> kFontsItems = {
    "Nlq",    "Elite",        "enLarged", "Condensed",   "Bold",     "Underline",
    "Double strike ", "Proportional", "Italic", "Superscript", "subscRipt"};
constexpr MenuSpec kFontsMenu{" Fonts ", kFontsItems, "NELCBUDPISR"};
constexpr std::array<std::string_view, 2> kOnOffItems = {"effect On", "effect oFf "};
constexpr MenuSpec kOnOffMenu{"", kOnOffItems, "OF"};

// Printer menu: the printer controls, in the order of the control table.
constexpr std::array<std::string_view, 7> kPrinterItems = {"Line feed",     "Form feed",   "Character set ",
                                                           "line Spacing",  "Micro spacing", "Page length",
                                                           "Reset Printer"};
constexpr MenuSpec kPrinterMenu{" Printer ", kPrinterItems, "LFCSMPR"};

// Options menu.
constexpr std::array<std::string_view, 7> kOptionsItems = {"Print text",       "File utilities",
                                                           "change Mode",      "set Tabs/margins",
                                                           "Change output port ", "User codes",
                                                           "Load config"};
constexpr MenuSpec kOptionsMenu{" Options ", kOptionsItems, "PFMTCUL"};

constexpr std::array<std::string_view, 3> kModeItems = {"Typewriter ", "File", "Screen"};
constexpr MenuSpec kModeMenu{" Mode ", kModeItems, "TFS"};


// A second-level menu: shown again while its command asks for it; ESC asks for the main menu.
void PullDown(Program& p, int bottom, int right, MenuId id, const MenuSpec& menu, std::span<const Command> commands) {
  DrawBox(p, 7, bottom, 14, right, Colours::PullDown);
  do {
    p.menus.submenuFlag = false;
    int choice = Show(p, 8, 15, id, menu, Colours::PullDown);
    if (choice == 0) {
      p.menus.mainMenuFlag = true;
      break;
    }
    commands[static_cast<size_t>(choice - 1)](p);  // Show gives 1 to the number of items
  } while (p.menus.submenuFlag);
  CloseBox(p, 7, bottom, 14, right);
}

// The On/oFf box for effect k (1 to 11). ESC brings the Fonts menu back.
void EffectOnOff(Program& p, int effect) {
  DrawBox(p, 8, 11, 32, 45, Colours::Dialog);
  int choice = Show(p, 9, 33, MenuId::OnOff, kOnOffMenu, Colours::Dialog);
  CloseBox(p, 8, 11, 32, 45);
  if (choice == 0) {
    p.menus.submenuFlag = true;
    return;
  }
  EffectCommand(p, effect, choice == 1);
}

template <int Effect>
void ChooseEffect(Program& p) {
  EffectOnOff(p, Effect);
}

void FontsMenu(Program& p) {
  static constexpr std::array<Command, 11> kCommands = {
      ChooseEffect<1>, ChooseEffect<2>, ChooseEffect<3>, ChooseEffect<4>,  ChooseEffect<5>, ChooseEffect<6>,
      ChooseEffect<7>, ChooseEffect<8>, ChooseEffect<9>, ChooseEffect<10>, ChooseEffect<11>};
  static_assert(kCommands.size() == kFontsItems.size());
  PullDown(p, 19, 30, MenuId::Fonts, kFontsMenu, kCommands);
}

void PrinterMenu(Program& p) {
  static constexpr std::array<Command, 7> kCommands = {
      LineFeedCommand,     FormFeedCommand,   CharacterSetCommand, LineSpacingCommand,
      MicroSpacingCommand, PageLengthCommand, ResetPrinterCommand};
  static_assert(kCommands.size() == kPrinterItems.size());
  PullDown(p, 15, 30, MenuId::Printer, kPrinterMenu, kCommands);
}

// "set Tabs/margins": the menus leave the ruler editor the area they covered.
void TabsAndMargins(Program& p) {
  CloseBox(p, 6, 15, 2, 35);
  RulerEditor(p);
}

void OptionsMenu(Program& p) {
  static constexpr std::array<Command, 7> kCommands = {
      PrintMenu,
      FileMenu,
      ModeMenu,
      TabsAndMargins,
      PortsMenu,
      UserCodesCommand,
      LoadConfigCommand,
  };
  static_assert(kCommands.size() == kOptionsItems.size());
  PullDown(p, 15, 35, MenuId::Options, kOptionsMenu, kCommands);
}

}  // namespace

void ModeMenu(Program& p) {
  DrawBox(p, 8, 12, 37, 50, Colours::Dialog);
  int choice = Show(p, 9, 38, MenuId::Mode, kModeMenu, Colours::Dialog);
  CloseBox(p, 8, 12, 37, 50);
  if (choice == 0) {
    p.menus.submenuFlag = true;
    return;
  }
  SetMode(p, choice);  // Typewriter, File, Screen are modes 1, 2, 3
}

void MainMenu(Program& p) {
  static constexpr std::array<Command, 6> kCommands = {VersionBox, FontsMenu, PrinterMenu,
                                                       OptionsMenu, KeyHelpBox, QuitDialogue};
  DrawBox(p, 6, 13, 2, 12, Colours::MainMenu);
  while (true) {
    p.menus.mainMenuFlag = false;
    int choice = Show(p, 7, 3, MenuId::Main, kMainMenu, Colours::MainMenu);
    if (choice == 0) break;
    kCommands[static_cast<size_t>(choice - 1)](p);
    if (p.session.quit) return;
    if (!p.menus.mainMenuFlag) break;
  }
  CloseBox(p, 6, 13, 2, 12);
}

}  // namespace tarvex
