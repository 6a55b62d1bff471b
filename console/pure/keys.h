// Keys as the PC delivers them, and the decoder that turns terminal bytes into them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// One key: a character code (a CP437 byte), or an extended key given by its PC scan code.
struct Key {
  bool extended = false;
  uint16_t code = 0;
  bool operator==(const Key&) const = default;
};

inline constexpr Key Char(uint8_t c) { return Key{false, c}; }
inline constexpr Key Extended(uint8_t scan) { return Key{true, scan}; }

// A character typed or pasted that code page 437 lacks (or has only as the glyph of a control code): no PC key
// gives it and its code is no scan code (those are bytes), so it never acts as a key; a program refuses it
// audibly.
inline constexpr Key kUnplacedChar{true, 0x100};

// PC scan codes (decimal) of the extended keys.
namespace scan {
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                         kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kShiftF1 = 84;  // Shift-F1..F10 are 84..93
inline constexpr uint8_t kShiftF2 = 85, kShiftF3 = 86, kShiftF5 = 88;
inline constexpr uint8_t kCtrlF1 = 94;   // Ctrl-F1..F10 are 94..103
inline constexpr uint8_t kAltF1 = 104;   // Alt-F1..F10 are 104..113
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlHome = 119;
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kF11 = 133, kF12 = 134;
inline constexpr uint8_t kShiftF11 = 135, kShiftF12 = 136, kCtrlF11 = 137, kCtrlF12 = 138, kAltF11 = 139,
                         kAltF12 = 140;
inline constexpr uint8_t kCtrlUp = 141, kCtrlDown = 145;
}  // namespace scan

// Bits of the PC keyboard's shift-state byte.
namespace shift {
inline constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
}  // namespace shift

// The shift state a key shows it was typed with, where the key alone tells: a control character 1-31 other
// than Backspace (8), Tab (9), Enter (13) and ESC (27) is taken as typed with Ctrl (a terminal sends Enter
// and Ctrl-M alike), and an extended key by its scan code (Ctrl-Left with Ctrl, Shift-F1 with Shift, ...).
uint8_t ShiftFlagsOf(Key key);

// The scan code of Alt with a letter (A-Z, either case), as on the PC; 0 for anything else.
uint8_t AltLetterScan(char letter);

// On the Linux VT, modified arrow and function keys arrive as the plain ones (and 23~ / 24~ are both F11 / F12
// and Shift-F1 / Shift-F2); `shiftState` is the TIOCLINUX subcode-6 bit set read when the key came (1 Shift,
// 4 Ctrl, 8 Alt). Gives the key that was pressed; keys that carry no such ambiguity come back unchanged.
Key ApplyConsoleShiftState(Key key, int shiftState);

struct DecoderOptions {
  int escDelayMs = 25;          // a lone ESC is the ESC key after this long without a following byte
  uint8_t erase = 0x7f;         // the terminal's VERASE byte; it gives Backspace (8)
  bool linuxConsole = false;    // TERM=linux: CSI 23~ / 24~ are Shift-F1 / Shift-F2, not F11 / F12
};

// Turns the bytes a terminal sends into Keys. A pure function of the bytes and of the times they came at:
// partial escape sequences and partial UTF-8 are kept until more bytes or the ESC delay decide them. The
// delay counts from the last byte that came, so that a sequence that a slow link delivers a byte at a time
// is still one key; a sequence that is still unfinished kMostPendingMs after its first byte is decided then,
// so that nothing can hold the decoder.
class KeyDecoder {
 public:
  static constexpr int kMostPendingMs = 1000;

  explicit KeyDecoder(DecoderOptions options = {});

  // The bytes that arrived at `nowMs`; every key they complete is appended to `out`.
  void Feed(std::string_view bytes, int64_t nowMs, std::vector<Key>& out);
  // The time at which the pending bytes must be decided without more input, or -1 when nothing is pending.
  int64_t Deadline() const;
  // Called at or after Deadline() with no new bytes: a lone ESC becomes the ESC key, an unfinished
  // sequence is resolved as well as it can be (never into a glyph that was not typed).
  void Expire(int64_t nowMs, std::vector<Key>& out);

 private:
  DecoderOptions options_;
  std::string pending_;
  int64_t pendingSince_ = -1;  // when the first pending byte came
  int64_t lastByteAt_ = -1;    // when the last one came
};

}  // namespace console
