#include "tarvex/frame/dispatch.h"

#include <array>

#include "console/pure/keys.h"
#include "tarvex/core/undo.h"
#include "tarvex/editing/blocks.h"
#include "tarvex/editing/char_picker.h"
#include "tarvex/editing/cursor_moves.h"
#include "tarvex/editing/insert_mode.h"
#include "tarvex/editing/reform.h"
#include "tarvex/editing/search.h"
#include "tarvex/editing/typing.h"
#include "tarvex/editing/undo_keys.h"
#include "tarvex/frame/command_shell.h"
#include "tarvex/menus/menu_tree.h"
#include "tarvex/screen/keyboard.h"

namespace tarvex {

namespace {

using Command = void (*)(Program&);

struct ExtendedBinding {
  // Widened when compared with the 16-bit key code, so a code above 255 matches no entry.
  uint8_t scan;
  bool lineMode;    // also acts in Line mode
  Command command;
};

namespace scan = console::scan;

// Tested in this order. The first group acts in every mode, the second only in File and Screen mode.
constexpr std::array<ExtendedBinding, 25> kExtendedKeys = {{
    {scan::kLeft, true, CursorLeft},
    {scan::kRight, true, CursorRight},
    {scan::kHome, true, CursorHome},
    {scan::kEnd, true, CursorEnd},
    {scan::kIns, true, ToggleInsert},
    {scan::kShiftF2, true, CommandShell},
    {scan::kDel, true, DeleteKey},
    {scan::kF1, true, DeleteToEndOfLine},
    {scan::kShiftF1, true, DeleteLine},
    {scan::kF2, true, CharacterPicker},
    {scan::kCtrlLeft, true, WordLeft},
    {scan::kCtrlRight, true, WordRight},
    {scan::kF6, true, CentreLine},
    {scan::kPgUp, false, PageUp},
    {scan::kPgDn, false, PageDown},
    {scan::kCtrlPgDn, false, BottomOfText},
    {scan::kCtrlPgUp, false, TopOfText},
    {scan::kUp, false, LineUp},
    {scan::kAltF1, false, DeleteDocument},
    {scan::kF3, false, MarkBlock},
    {scan::kShiftF3, false, PasteKey},
    {scan::kF4, false, ReformParagraph},
    {scan::kF5, false, SearchCommand},
    {scan::kShiftF5, false, RepeatSearch},
    {scan::kDown, false, LineDown},
}};

struct ControlBinding {
  uint16_t code;
  Command command;
};

// Every other control code does nothing; the effect marker (20) can never be typed.
constexpr std::array<ControlBinding, 6> kControlKeys = {{
    {kEnter, EnterKey},
    {kBackspace, BackspaceKey},
    {kEscape, MainMenu},
    {kTab, TabKey},
    {kCtrlZ, UndoKey},
    {kCtrlY, RedoKey},
}};

// The key's command alone.
void RunCommand(Program& p, const KeyEvent& key) {
  if (key.extended) {
    ExtendedKeyCommand(p, key.code);
  } else if (key.control) {
    ControlKeyCommand(p, key.code);
  } else {
    TypeCharacter(p, key.code);
  }
}

}  // namespace

void ExtendedKeyCommand(Program& p, uint16_t scanCode) {
  for (const ExtendedBinding& binding : kExtendedKeys) {
    if (binding.scan != scanCode) continue;
    // A barred key ends the search here: kUp in Line mode (mode 1) returns without calling LineUp.
    if (!binding.lineMode && p.modes.mode == kLineMode) return;
    binding.command(p);
    return;
  }
}

// No mode test is made here, so a handler that differs by mode, such as EnterKey, must check it
// itself.
void ControlKeyCommand(Program& p, uint16_t code) {
  for (const ControlBinding& binding : kControlKeys) {
    if (binding.code == code) {
      binding.command(p);
      return;
    }
  }
}

void DispatchKey(Program& p, const KeyEvent& key) {
  // Line mode has no undo: its printed lines cannot come back, and it records nothing (a command that leaves
  // it records what it changes after).
  if (p.modes.mode == kLineMode) {
    RunCommand(p, key);
    EndStep(p.doc, p.cursor);
    return;
  }
  // Each key's changes are one undo step, except typed characters: a run of them up to a blank is one, which
  // any other key ends.
  const bool typed = !key.extended && !key.control;
  if (!typed || !TypingGroupOpen(p.doc)) BeginStep(p.doc, p.cursor, typed);
  RunCommand(p, key);
  if (!typed || key.code == ' ') EndStep(p.doc, p.cursor);
}

}  // namespace tarvex
