#include "tarvex3/keyboard.h"

namespace tarvex3 {

namespace {

constexpr uint8_t kGreyKeyPrefix = 0xE0;
constexpr uint16_t kLastOldKeyboardScan = 132;  // Ctrl-PgUp; every code above it is an enhanced key's
constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 167;

struct BiosKey {
  uint8_t ch;
  uint8_t scan;
};

// The next key as the BIOS would give it: a character with scan code 0 (the terminal does not tell the
// key that made it), or character 0 with the scan code. Grey keys come out as their keypad twins.
BiosKey NextBiosKey(console::Console& con, const KeyboardState& kb) {
  for (;;) {
    const console::Key key = con.ReadKey();
    if (key == console::kUnplacedChar) continue;  // a character code page 437 lacks: no BIOS key gives it
    if (!key.extended) return BiosKey{static_cast<uint8_t>(key.code), 0};
    if (!kb.enhancedKeyboard && key.code > kLastOldKeyboardScan) continue;
    return BiosKey{0, static_cast<uint8_t>(key.code)};
  }
}

}  // namespace

void KeyboardInit(console::Console& con, KeyboardState& kb) {
  kb = KeyboardState{};
  kb.enhancedKeyboard = con.EnhancedKeyboard();
}

uint8_t ReadBiosKey(console::Console& con, KeyboardState& kb, bool& extended, bool& ctrl) {
  extended = false;
  ctrl = false;
  BiosKey key = NextBiosKey(con, kb);
  if (kb.enhancedKeyboard && key.ch == kGreyKeyPrefix && key.scan != 0) key.ch = 0;
  kb.lastChar = key.ch;
  kb.lastScan = key.scan;
  if (key.ch < 0x20 && (ShiftFlags(con) & console::shift::kCtrl) != 0) ctrl = true;
  if (kb.lastChar != 0) return kb.lastChar;
  extended = true;
  return kb.lastScan;
}

uint8_t ShiftFlags(console::Console& con) { return con.ShiftFlags(); }

uint8_t WaitKeyChar(console::Console& con, KeyboardState& kb) {
  if (kb.pendingScan >= 0) {
    const auto scanCode = static_cast<uint8_t>(kb.pendingScan);
    kb.pendingScan = -1;
    return scanCode;
  }
  const BiosKey key = NextBiosKey(con, kb);
  if (key.ch == 0 || key.ch == kGreyKeyPrefix) {
    kb.pendingScan = key.scan;
    return 0;
  }
  return key.ch;
}

void Beep(console::Console& con) { con.Tone(kBeepHz, kBeepMs); }

}  // namespace tarvex3
