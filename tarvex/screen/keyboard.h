// Reading one key and classifying it.
#pragma once

#include <cstdint>

#include "tarvex/core/program.h"

namespace tarvex {

struct KeyEvent {
  uint16_t code = 0;      // character code, or the scan code of an extended key
  bool extended = false;  // function keys, cursor keys, Alt and Ctrl combinations
  bool control = false;   // a single code below 32
  bool digit = false;     // a single code "0" to "9"
};

inline constexpr uint16_t kEnter = 13, kEscape = 27, kBackspace = 8, kTab = 9;
inline constexpr uint16_t kCtrlY = 25, kCtrlZ = 26;

// How ReadKey gives the letters "a" to "z": as typed, or as "A" to "Z".
enum class Letters : uint8_t { AsTyped, Upcase };
// Waits for a key and classifies it, its letters as `letters` says. A character typed that code page 437 lacks
// is refused with RefuseKey, and the wait goes on.
KeyEvent ReadKey(Program& p, Letters letters);
// The short tone (unless NOBEP) of a key that is not taken.
void RefuseKey(Program& p);
// The classification alone.
KeyEvent Classify(console::Key key, Letters letters);

}  // namespace tarvex
