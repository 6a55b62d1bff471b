// The front end's keyboard and sound: keys as the PC BIOS gives them, the DOS character read of the main
// screen, and the beep of the error box. Every read takes the one key stream of the console, so no key is
// lost or read twice when the menus and the main screen take turns.
#pragma once

#include <cstdint>

#include "console/pure/console.h"

namespace tarvex3 {

struct KeyboardState {
  bool enhancedKeyboard = false;  // the keys only enhanced keyboards have are delivered
  uint8_t lastChar = 0xFF;        // character byte of the last key read
  uint8_t lastScan = 0;           // scan-code byte of the last key read
  int pendingScan = -1;           // WaitKeyChar: the code still due after a 0, or -1
};

// Once, before anything reads a key. The console says whether the enhanced keys are there; nothing is put
// into or taken from the key stream to find out.
void KeyboardInit(console::Console& con, KeyboardState& kb);

// Waits for a key and returns its character; for a key without one, its scan code with `extended` set.
// `ctrl` is set for a control character (or a key without a character) typed with Ctrl held. Without the
// enhanced keys, those only enhanced keyboards have (scan codes above 132: Ctrl-Up, Ctrl-Down, F11, F12,
// ...) are dropped, as the older keyboard read drops them.
uint8_t ReadBiosKey(console::Console& con, KeyboardState& kb, bool& extended, bool& ctrl);

// The shift-state byte; bit 2 (04h) is set while Ctrl is held.
uint8_t ShiftFlags(console::Console& con);

// The DOS character read: waits for a key without echo. An extended key gives 0, and its scan code on the
// next call; a character E0h gives 0 as well, followed by its scan code (0 for a typed character).
uint8_t WaitKeyChar(console::Console& con, KeyboardState& kb);

// A 1000 Hz tone of 167 ms.
void Beep(console::Console& con);

}  // namespace tarvex3
