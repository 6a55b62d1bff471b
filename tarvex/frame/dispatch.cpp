#include "tarvex/frame/dispatch.h"

#include <array>

#include "console/keys.h"
#include "tarvex/editing/insert_mode.h"
#include "tarvex/frame/command_shell.h"
#include "tarvex/frame/keyboard.h"

namespace tarvex {

namespace {

using Command = void (*)(Program&);

struct ExtendedBinding {
  uint8_t scan;
  bool lineMode;    // also acts in Line mode
  Command command;  // nullptr: the key is known and does nothing yet
};

namespace scan = console::scan;

// Tested in this order. The first group acts in every mode, the second only in File and Screen mode.
constexpr std::array<ExtendedBinding, 25> kExtendedKeys = {{
    {scan::kLeft, true, nullptr},
    {scan::kRight, true, nullptr},
    {scan::kHome, true, nullptr},
    {scan::kEnd, true, nullptr},
    {scan::kIns, true, ToggleInsert},
    {scan::kShiftF2, true, CommandShell},
    {scan::kDel, true, nullptr},
    {scan::kF1, true, nullptr},
    {scan::kShiftF1, true, nullptr},
    {scan::kF2, true, nullptr},
    {scan::kCtrlLeft, true, nullptr},
    {scan::kCtrlRight, true, nullptr},
    {scan::kF6, true, nullptr},
    {scan::kPgUp, false, nullptr},
    {scan::kPgDn, false, nullptr},
    {scan::kCtrlPgDn, false, nullptr},
    {scan::kCtrlPgUp, false, nullptr},
    {scan::kUp, false, nullptr},
    {scan::kAltF1, false, nullptr},
    {scan::kF3, false, nullptr},
    {scan::kShiftF3, false, nullptr},
    {scan::kF4, false, nullptr},
    {scan::kF5, false, nullptr},
    {scan::kShiftF5, false, nullptr},
    {scan::kDown, false, nullptr},
}};

struct ControlBinding {
  uint16_t code;
  Command command;
};

// Every other control code does nothing; the effect marker (20) can never be typed.
constexpr std::array<ControlBinding, 4> kControlKeys = {{
    {kEnter, nullptr},
    {kBackspace, nullptr},
    {kEscape, nullptr},
    {kTab, nullptr},
}};

// Printable characters and digits go to typing, which the editing commands provide.
constexpr void (*kTypeCharacter)(Program&, uint16_t) = nullptr;

}  // namespace

void ExtendedKeyCommand(Program& p, uint16_t scanCode) {
  for (const ExtendedBinding& binding : kExtendedKeys) {
    if (binding.scan != scanCode) continue;
    if (!binding.lineMode && p.modes.mode == kLineMode) return;
    if (binding.command != nullptr) binding.command(p);
    return;
  }
}

void ControlKeyCommand(Program& p, uint16_t code) {
  for (const ControlBinding& binding : kControlKeys) {
    if (binding.code == code) {
      if (binding.command != nullptr) binding.command(p);
      return;
    }
  }
}

void DispatchKey(Program& p, const KeyEvent& key) {
  if (key.extended) {
    ExtendedKeyCommand(p, key.code);
  } else if (key.control) {
    ControlKeyCommand(p, key.code);
  } else if (kTypeCharacter != nullptr) {
    kTypeCharacter(p, key.code);
  }
}

}  // namespace tarvex
