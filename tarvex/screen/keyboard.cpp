/*
 * Sorts raw console keys into KeyEvents, testing for extended keys first so that a scan code is
 * never taken for a digit, control code or letter.
 */
#include "tarvex/screen/keyboard.h"

namespace tarvex {

[[gnu::hot]] KeyEvent Classify(console::Key key, bool upcase) {
  KeyEvent ev;
  ev.code = key.code;
  if (key.extended) {
    ev.extended = true;
  } else if (key.code >= '0' && key.code <= '9') {
    ev.digit = true;
  } else if (key.code < 32) {
    ev.control = true;
  } else if (upcase && key.code >= 'a' && key.code <= 'z') {
    ev.code = static_cast<uint16_t>(key.code - 32);
  }
  return ev;
}

[[gnu::hot]] KeyEvent ReadKey(Program& p, bool upcase) { return Classify(p.con.ReadKey(), upcase); }

}  // namespace tarvex
