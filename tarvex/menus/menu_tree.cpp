/*
 * Runs the menu tree as nested loops: MainMenu calls a command from its table, the Fonts, Printer
 * and Options entries go through PullDown, and their commands may open a further box. ShowMenu
 * gives 0 for ESC and otherwise the item number from 1, so a command table must keep the order of
 * its item list. Two shared flags carry the way back: submenuFlag has PullDown show its menu
 * again, and mainMenuFlag does the same for MainMenu. Both loops clear their flag before showing
 * the menu, so a command that sets neither closes the whole tree.
 */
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

// Main menu.
constexpr std::array<std::string_view, 6> kMainItems = {"Varn", "Fonts", "Printer ", "Options", "Help", "Quit"};
constexpr MenuSpec kMainMenu{" Main ", kMainItems, "VFPOHQ"};
constexpr Box kMainBox{6, 13, 2, 12};

// Fonts menu and the On/oFf box of each effect.
constexpr std::array<std::string_view, 11> kFontsItems = {
    "Nlq",    "Elite",        "enLarged", "Condensed",   "Bold",     "Underline",
    "Double strike ", "Proportional", "Italic", "Superscript", "subscRipt"};
// One letter for each item, in item order, and the same letter is the capital in the item's text:
// subscRipt has R because Superscript already uses S.
constexpr MenuSpec kFontsMenu{" Fonts ", kFontsItems, "NELCBUDPISR"};
constexpr Box kFontsBox{7, 19, 14, 30};
constexpr std::array<std::string_view, 2> kOnOffItems = {"effect On", "effect oFf "};
constexpr MenuSpec kOnOffMenu{"", kOnOffItems, "OF"};
constexpr Box kOnOffBox{8, 11, 32, 45};

// Printer menu: the printer controls, in the order of the control table.
constexpr std::array<std::string_view, 7> kPrinterItems = {"Line feed",     "Form feed",   "Character set ",
                                                           "line Spacing",  "Micro spacing", "Page length",
                                                           "Reset Printer"};
constexpr MenuSpec kPrinterMenu{" Printer ", kPrinterItems, "LFCSMPR"};
constexpr Box kPrinterBox{7, 15, 14, 30};

// Options menu.
constexpr std::array<std::string_view, 7> kOptionsItems = {"Print text",       "File utilities",
                                                           "change Mode",      "set Tabs/margins",
                                                           "Change output port ", "User codes",
                                                           "Load config"};
constexpr MenuSpec kOptionsMenu{" Options ", kOptionsItems, "PFMTCUL"};
constexpr Box kOptionsBox{7, 15, 14, 35};
// What the main menu and the Options menu cover together.
constexpr Box kMenusArea{6, 15, 2, 35};
// The area is the smallest box round both: top 6 and left 2 come from the main box, bottom 15 and
// right 35 from the Options box. Moving either box outside it stops the build until the area is
// changed too.
static_assert(kMenusArea.Covers(kMainBox) && kMenusArea.Covers(kOptionsBox));

constexpr std::array<std::string_view, 3> kModeItems = {"Typewriter ", "File", "Screen"};
constexpr MenuSpec kModeMenu{" Mode ", kModeItems, "TFS"};

// A second-level menu: shown again while its command asks for it; ESC asks for the main menu.
void PullDown(Program& p, const Box& box, MenuId id, const MenuSpec& menu, std::span<const Command> commands) {
  InBox(p, box, Colours::PullDown, [&] {
    do {
      // Cleared on every round, since a request left over from the last command would bring the
      // menu back after one that had finished.
      p.menus.submenuFlag = false;
      int choice = ShowMenu(p, box, p.menus.Of(id), menu, Colours::PullDown);
      if (choice == 0) {
        p.menus.mainMenuFlag = true;
        break;
      }
      commands[static_cast<size_t>(choice - 1)](p);  // ShowMenu gives 1 to the number of items
    } while (p.menus.submenuFlag);
  });
}

// The On/oFf box for effect k (1 to 11). ESC brings the Fonts menu back.
void EffectOnOff(Program& p, int effect) {
  int choice = MenuInBox(p, kOnOffBox, p.menus.Of(MenuId::OnOff), kOnOffMenu, Colours::Dialog);
  if (choice == 0) {
    p.menus.submenuFlag = true;
    return;
  }
  // Item 1 is On and item 2 is oFf, so a choice of 2 passes false.
  EffectCommand(p, effect, choice == 1);
}

// The command tables hold plain functions that take only the program, so the effect number is
// built into the function: ChooseEffect<3> calls EffectOnOff with 3, for enLarged.
template <int Effect>
void ChooseEffect(Program& p) {
  EffectOnOff(p, Effect);
}

void FontsMenu(Program& p) {
  static constexpr std::array<Command, 11> kCommands = {
      ChooseEffect<1>, ChooseEffect<2>, ChooseEffect<3>, ChooseEffect<4>,  ChooseEffect<5>, ChooseEffect<6>,
      ChooseEffect<7>, ChooseEffect<8>, ChooseEffect<9>, ChooseEffect<10>, ChooseEffect<11>};
  // This checks the number of entries, not their order; a new item has to go to the same place in
  // the item texts, the letters and the commands.
  static_assert(kCommands.size() == kFontsItems.size());
  PullDown(p, kFontsBox, MenuId::Fonts, kFontsMenu, kCommands);
}

void PrinterMenu(Program& p) {
  static constexpr std::array<Command, 7> kCommands = {
      LineFeedCommand,     FormFeedCommand,   CharacterSetCommand, LineSpacingCommand,
      MicroSpacingCommand, PageLengthCommand, ResetPrinterCommand};
  static_assert(kCommands.size() == kPrinterItems.size());
  PullDown(p, kPrinterBox, MenuId::Printer, kPrinterMenu, kCommands);
}

// "set Tabs/margins": the menus leave the ruler editor the area they covered.
void TabsAndMargins(Program& p) {
  // The InBox calls of MainMenu and PullDown have not returned yet at this point, so their area is
  // closed here, before the editor starts.
  CloseBox(p, kMenusArea);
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
  PullDown(p, kOptionsBox, MenuId::Options, kOptionsMenu, kCommands);
}

}  // namespace

void ModeMenu(Program& p) {
  int choice = MenuInBox(p, kOptionsDialogBox, p.menus.Of(MenuId::Mode), kModeMenu, Colours::Dialog);
  if (choice == 0) {
    // ESC leaves the mode as it was and has PullDown show the Options menu again.
    p.menus.submenuFlag = true;
    return;
  }
  SetMode(p, choice);  // Typewriter, File, Screen are modes 1, 2, 3
}

// Each ESC goes back one level. From the On/oFf box the first sets submenuFlag and the Fonts menu
// returns, the second sets mainMenuFlag and the main menu returns, and the third gives 0 here and
// ends the loop.
void MainMenu(Program& p) {
  static constexpr std::array<Command, 6> kCommands = {VersionBox, FontsMenu, PrinterMenu,
                                                       OptionsMenu, KeyHelpBox, QuitDialogue};
  InBox(p, kMainBox, Colours::MainMenu, [&] {
    while (true) {
      p.menus.mainMenuFlag = false;
      int choice = ShowMenu(p, kMainBox, p.menus.Of(MenuId::Main), kMainMenu, Colours::MainMenu);
      if (choice == 0) break;
      kCommands[static_cast<size_t>(choice - 1)](p);
      if (p.session.quit) return;  // the farewell screen stays
      if (!p.menus.mainMenuFlag) break;
    }
  });
}

}  // namespace tarvex
