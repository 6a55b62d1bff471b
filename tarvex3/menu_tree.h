// The menu tree of the front end: eleven pop-up menus, which entry opens which, and the command code each
// leaf returns (command_codes.h). The tree carries out nothing itself: the code goes back to the main screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tarvex3/command_codes.h"
#include "tarvex3/popup.h"
#include "tarvex3/settings.h"

namespace tarvex3 {

struct FrontEnd;

enum class MenuId : uint8_t { Main, File, Edit, Options, Printer, Misc, Block, Delete, Effects, Control, OnOff };
inline constexpr size_t kMenuCount = 11;

// The five options the Options menu switches, in its order: wordWrap, autoIndent, effectsOption,
// justification, autoSave.
inline constexpr size_t kMenuOptionCount = 5;

// The menus and the state of the tree, one record for the run.
struct MenuState {
  std::array<PopupMenu, kMenuCount> menus{};
  uint16_t commandCode = 0;     // set once per run of the tree, by the leaf chosen
  bool hotLetterFound = false;  // the last hot-letter key found an entry

  PopupMenu& Menu(MenuId id) { return menus[static_cast<size_t>(id)]; }
  const PopupMenu& Menu(MenuId id) const { return menus[static_cast<size_t>(id)]; }
};

// What the File entries that act on a text say after their dash: "file " or, with a block marked, "block".
enum class TextTarget : uint8_t { File, Block };

// One run of the tree: where it draws and reads, its menus, and the arguments of the run.
struct MenuRun {
  PopupIo io;
  MenuState& state;
  TextTarget target;
  std::array<bool*, kMenuOptionCount> options;
};

// Builds the eleven menus with these colours: closed, each at its first place with the bar on its first entry.
void BuildMenuTree(MenuState& state, const ColourTable& colours);

// CommandCode := 0, the main menu, and back: the code of the leaf chosen, kNoCommand when the user left with
// ESC. The five options of the front end's settings are changed in place; every menu is closed afterwards.
uint16_t MenuCommand(FrontEnd& fe, TextTarget target);

// One handler per menu. Each opens its menu (with the values after the dashes, for File and Options) and
// chooses until a leaf gives a code (the menu is closed and the handler returns), ESC (closed, code
// unchanged) or, for an entry that opens a sub-menu, the sub-menu's handler has given a code.
void MainPopup(MenuRun& run);
void FilePopup(MenuRun& run);
void EditPopup(MenuRun& run);
void BlockPopup(MenuRun& run);
void DeletePopup(MenuRun& run);
void OptionsPopup(MenuRun& run);
void PrinterPopup(MenuRun& run);
void EffectsPopup(MenuRun& run);
void ControlPopup(MenuRun& run);
void MiscPopup(MenuRun& run);
// The On/Off question of an effect: 0 On, 1 Off, kPopupEscape for ESC; F1 is passed over.
int16_t OnOffPopup(MenuRun& run);

}  // namespace tarvex3
