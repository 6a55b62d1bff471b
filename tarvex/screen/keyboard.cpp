/*
 * Reads a key from the console, beeping past characters that have no place, and sorts it into
 * extended, digit, control or plain.
 */
#include "tarvex/screen/keyboard.h"

namespace tarvex {

namespace {

constexpr int kRefusalHz = 1000, kRefusalMs = 55;

}  // namespace

KeyEvent Classify(console::Key key, Letters letters) {
  KeyEvent ev;
  ev.code = key.code;
  // Tested first, because a scan code can have the same value as a character code.
  if (key.extended) {
    ev.extended = true;
  } else if (key.code >= '0' && key.code <= '9') {
    ev.digit = true;
  } else if (key.code < 32) {
    ev.control = true;
  } else if (letters == Letters::Upcase && key.code >= 'a' && key.code <= 'z') {
    ev.code = static_cast<uint16_t>(key.code - 32);
  }
  return ev;
}

KeyEvent ReadKey(Program& p, Letters letters) {
  console::Key key = p.con.ReadKey();
  while (key == console::kUnplacedChar) {
    RefuseKey(p);
    key = p.con.ReadKey();
  }
  return Classify(key, letters);
}

void RefuseKey(Program& p) {
  if (!p.settings.noBeep) p.con.Tone(kRefusalHz, kRefusalMs);
}

}  // namespace tarvex
