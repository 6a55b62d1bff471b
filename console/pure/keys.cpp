#include "console/pure/keys.h"

#include <algorithm>
#include <cctype>

#include "console/pure/cp437.h"
#include "console/pure/utf8_text.h"

namespace console {
namespace {

constexpr uint8_t kEsc = 0x1B;

// Modifier bits as this file keeps them.
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;

// The keys that take modifiers, as indices into kCodes.
enum Base : int {
  kBF1 = 0,  // F1..F12 are 0..11
  kBF11 = 10,
  kBF12 = 11,
  kBHome,
  kBUp,
  kBPgUp,
  kBLeft,
  kBRight,
  kBEnd,
  kBDown,
  kBPgDn,
  kBIns,
  kBDel,
  kBaseCount
};

// The PC scan code of each key alone and with Shift, Ctrl, Alt; 0 where the PC has none.
// The Alt forms of the cursor keys and Ctrl-Ins/Ctrl-Del are those of the enhanced keyboard.
struct Codes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr Codes kCodes[kBaseCount] = {
    {59, 84, 94, 104},   {60, 85, 95, 105},   {61, 86, 96, 106},  {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},   {65, 90, 100, 110},  {66, 91, 101, 111}, {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
    {scan::kHome, 0, scan::kCtrlHome, 151},  {scan::kUp, 0, scan::kCtrlUp, 152},
    {scan::kPgUp, 0, scan::kCtrlPgUp, 153},  {scan::kLeft, 0, scan::kCtrlLeft, 155},
    {scan::kRight, 0, scan::kCtrlRight, 157}, {scan::kEnd, 0, scan::kCtrlEnd, 159},
    {scan::kDown, 0, scan::kCtrlDown, 160},  {scan::kPgDn, 0, scan::kCtrlPgDn, 161},
    {scan::kIns, 0, 146, 162},               {scan::kDel, 0, 147, 163},
};

// Alt beats Ctrl beats Shift, each only where the PC has a code for it; otherwise the key alone.
Key Resolve(int base, unsigned mods) {
  const Codes& c = kCodes[base];
  if ((mods & kAlt) && c.alt != 0) return Extended(c.alt);
  if ((mods & kCtrl) && c.ctrl != 0) return Extended(c.ctrl);
  if ((mods & kShift) && c.shift != 0) return Extended(c.shift);
  return Extended(c.plain);
}

// xterm's modifier parameter: 1 + bits Shift 1, Alt 2, Ctrl 4, Meta 8 (taken as Alt).
unsigned ModsFromParam(int m) {
  if (m < 2) return 0;
  const int bits = m - 1;
  unsigned mods = 0;
  if (bits & 1) mods |= kShift;
  if (bits & 2) mods |= kAlt;
  if (bits & 4) mods |= kCtrl;
  if (bits & 8) mods |= kAlt;
  return mods;
}

// The base key of the letter finals shared by CSI and SS3, or -1.
int LetterBase(uint8_t f) {
  switch (f) {
    case 'A': return kBUp;
    case 'B': return kBDown;
    case 'C': return kBRight;
    case 'D': return kBLeft;
    case 'H': return kBHome;
    case 'F': return kBEnd;
    case 'P': case 'Q': case 'R': case 'S': return kBF1 + (f - 'P');
    default: return -1;
  }
}

// rxvt's lower-case arrow finals: CSI a..d with Shift, SS3 a..d with Ctrl.
int RxvtArrowBase(uint8_t f) {
  switch (f) {
    case 'a': return kBUp;
    case 'b': return kBDown;
    case 'c': return kBRight;
    case 'd': return kBLeft;
    default: return -1;
  }
}

// A sequence longer than this, its final byte included, is junk and is dropped whole: no key, and none of
// its bytes typed, however the bytes are split across reads.
constexpr size_t kMaxSequence = 64;
constexpr int kMaxParams = 8;

struct Params {
  int count = 0;
  int value[kMaxParams] = {};
  bool ok = true;  // false: a private marker, too many fields or a stray byte; no key of ours looks like it
};

// Parameter bytes "n;m": empty fields are 0, sub-parameters after ':' are ignored.
Params ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  if (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?') {
    p.ok = false;
    return p;
  }
  p.count = 1;
  bool inSub = false;
  for (char c : text) {
    if (c == ';') {
      if (p.count == kMaxParams) {
        p.ok = false;
        return p;
      }
      ++p.count;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9') {
      if (!inSub) {
        int& v = p.value[p.count - 1];
        if (v < 100000) v = v * 10 + (c - '0');
      }
    } else {
      p.ok = false;
      return p;
    }
  }
  return p;
}

void Emit(std::vector<Key>& out, int base, unsigned mods) {
  if (base >= 0) out.push_back(Resolve(base, mods));
}

// CSI with parameters `text` and final byte `f` (no intermediates). Unknown ones give nothing.
void InterpretCsi(std::string_view text, uint8_t f, const DecoderOptions& options, std::vector<Key>& out) {
  const Params p = ParseParams(text);
  if (!p.ok) return;
  unsigned mods = p.count >= 2 ? ModsFromParam(p.value[1]) : 0;
  if (f == 'Z') {
    out.push_back(Extended(scan::kShiftTab));
    return;
  }
  if (int base = LetterBase(f); base >= 0) {
    Emit(out, base, mods);
    return;
  }
  if (int base = RxvtArrowBase(f); base >= 0) {
    Emit(out, base, mods | kShift);
    return;
  }
  // CSI n ~, with rxvt's modifier finals: ^ Ctrl, $ Shift, @ Ctrl+Shift.
  if (f == '^') mods |= kCtrl;
  else if (f == '$') mods |= kShift;
  else if (f == '@') mods |= kCtrl | kShift;
  else if (f != '~') return;
  if (p.count == 0) return;
  int base = -1;
  switch (p.value[0]) {
    case 1: case 7: base = kBHome; break;
    case 2: base = kBIns; break;
    case 3: base = kBDel; break;
    case 4: case 8: base = kBEnd; break;
    case 5: base = kBPgUp; break;
    case 6: base = kBPgDn; break;
    case 11: case 12: case 13: case 14: case 15: base = kBF1 + (p.value[0] - 11); break;
    case 17: case 18: case 19: case 20: case 21: base = kBF1 + 5 + (p.value[0] - 17); break;
    case 23: case 24:
      // The Linux console sends these for F11/F12 and for Shift-F1/F2 alike, never with a modifier.
      if (options.linuxConsole && p.count < 2 && f == '~') {
        base = kBF1 + (p.value[0] - 23);
        mods |= kShift;
      } else {
        base = p.value[0] == 23 ? kBF11 : kBF12;
      }
      break;
    // F13..F20 of the VT220 layout, which the Linux console and xterm give for Shift-F3..F10.
    case 25: case 26: base = kBF1 + 2 + (p.value[0] - 25); mods |= kShift; break;
    case 28: case 29: base = kBF1 + 4 + (p.value[0] - 28); mods |= kShift; break;
    case 31: case 32: case 33: case 34: base = kBF1 + 6 + (p.value[0] - 31); mods |= kShift; break;
    default: break;  // includes 200~ / 201~, the bracketed-paste markers: the text between is typed
  }
  Emit(out, base, mods);
}

// SS3 with parameters `text` (a bare modifier "5" or "1;5" in old terminals) and final byte `f`.
void InterpretSs3(std::string_view text, uint8_t f, std::vector<Key>& out) {
  const Params p = ParseParams(text);
  if (!p.ok) return;
  const unsigned mods = p.count >= 1 ? ModsFromParam(p.value[p.count - 1]) : 0;
  if (int base = LetterBase(f); base >= 0) {
    Emit(out, base, mods);
  } else if (int arrow = RxvtArrowBase(f); arrow >= 0) {
    Emit(out, arrow, mods | kCtrl);
  } else if (f == 'M' || f == 'I' || (f >= 'j' && f <= 'y')) {
    // The keypad in application mode: Enter, Tab, * + , - . / 0..9.
    out.push_back(Char(static_cast<uint8_t>(f - 0x40)));
  } else if (f == 'X') {
    out.push_back(Char('='));
  }
}

bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }
bool IsParam(uint8_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(uint8_t c) { return c >= 0x20 && c <= 0x2F; }

uint8_t At(std::string_view buf, size_t i) { return static_cast<uint8_t>(buf[i]); }

// Each Decode* looks at the front of `buf` and returns how many bytes it has decided (appending any key
// they make), or 0 when it needs more bytes. With `final` (the ESC delay has passed) it never returns 0.
// A decided prefix that makes no key is dropped; the byte after it is decoded afresh.

size_t DecodeCsi(std::string_view buf, bool final, const DecoderOptions& options, std::vector<Key>& out) {
  if (buf.size() == 2) {
    if (!final) return 0;
    // ESC [ and nothing more is Alt-[; the PC has no code for it, so it is the '[' that was typed.
    out.push_back(Char('['));
    return 2;
  }
  if (At(buf, 2) == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (buf.size() == 3) return final ? 3 : 0;
    const uint8_t c = At(buf, 3);
    if (c >= 'A' && c <= 'E') {
      out.push_back(Resolve(kBF1 + (c - 'A'), 0));
      return 4;
    }
    return IsFinal(c) ? 4 : 3;
  }
  size_t i = 2;
  while (i < buf.size() && IsParam(At(buf, i))) ++i;
  const size_t paramEnd = i;
  // '$' is an intermediate byte in general, but rxvt ends its Shift forms with it.
  while (i < buf.size() && IsIntermediate(At(buf, i)) && At(buf, i) != '$') ++i;
  if (i == buf.size()) return final ? buf.size() : 0;
  const uint8_t f = At(buf, i);
  if (!IsFinal(f) && f != '$') {
    if (i > 2) return i;  // malformed: dropped, the stray byte is decoded on its own
    out.push_back(Char('['));  // ESC [ and a byte that cannot follow it: Alt-[ as above, then that byte
    return 2;
  }
  if (i + 1 > kMaxSequence) return i + 1;
  if (f == 'M' && i == 2) {
    // An X10 mouse report carries three raw bytes after CSI M; they are not typing.
    if (buf.size() < 6) return final ? buf.size() : 0;
    return 6;
  }
  if (i == paramEnd) InterpretCsi(buf.substr(2, paramEnd - 2), f, options, out);
  return i + 1;
}

size_t DecodeSs3(std::string_view buf, bool final, std::vector<Key>& out) {
  if (buf.size() == 2) {
    if (!final) return 0;
    out.push_back(Extended(AltLetterScan('O')));  // ESC O and nothing more is Alt-O
    return 2;
  }
  size_t i = 2;
  while (i < buf.size() && IsParam(At(buf, i))) ++i;
  if (i == buf.size()) return final ? buf.size() : 0;
  const uint8_t f = At(buf, i);
  if (IsFinal(f)) {
    if (i + 1 <= kMaxSequence) InterpretSs3(buf.substr(2, i - 2), f, out);
    return i + 1;
  }
  if (i > 2) return i;  // malformed: dropped
  out.push_back(Extended(AltLetterScan('O')));  // Alt-O, then the byte after it
  return 2;
}

size_t DecodeEscape(std::string_view buf, bool final, const DecoderOptions& options, std::vector<Key>& out) {
  if (buf.size() == 1) {
    if (!final) return 0;
    out.push_back(Char(kEsc));
    return 1;
  }
  const uint8_t c = At(buf, 1);
  if (c == '[') return DecodeCsi(buf, final, options, out);
  if (c == 'O') return DecodeSs3(buf, final, out);
  if (c == kEsc) {  // the first ESC is the ESC key; the second starts afresh
    out.push_back(Char(kEsc));
    return 1;
  }
  if (uint8_t s = AltLetterScan(static_cast<char>(c)); s != 0) {
    out.push_back(Extended(s));
    return 2;
  }
  // Alt with any other key: the PC has no code for it, so the key alone, decoded from the next byte.
  return 1;
}

size_t DecodeUtf8(std::string_view buf, bool final, std::vector<Key>& out) {
  const Utf8Char c = DecodeUtf8Char(buf);
  if (c.status == Utf8Char::kCutShort) return final ? buf.size() : 0;  // the rest may come with the next read
  if (c.status == Utf8Char::kBroken) return c.length;                   // dropped
  // A character without a CP437 byte, or whose byte is a control code, is the key that says so: a glyph never
  // turns into a control key, and nothing typed vanishes without a sign.
  const int byte = UnicodeToCp437(c.cp);
  out.push_back(byte >= 0x20 && byte != 0x7F ? Char(static_cast<uint8_t>(byte)) : kUnplacedChar);
  return c.length;
}

// The ESC delay when the front of the bytes is decoded: still running (more bytes may come), or passed.
enum class Delay : uint8_t { Running, Passed };

size_t DecodeFront(std::string_view buf, Delay delay, const DecoderOptions& options, std::vector<Key>& out) {
  const bool final = delay == Delay::Passed;
  const uint8_t b = At(buf, 0);
  if (b == kEsc) return DecodeEscape(buf, final, options, out);
  if (b == 0) return 1;  // Ctrl-Space (NUL) has no PC key code
  if (b == 0x7F || (b == options.erase && b < 0x80)) {
    out.push_back(Char(8));
    return 1;
  }
  if (b < 0x80) {  // printable ASCII, and the control codes as the Ctrl keys, Enter, Tab, Backspace give them
    out.push_back(Char(b));
    return 1;
  }
  return DecodeUtf8(buf, final, out);
}

}  // namespace

uint8_t AltLetterScan(char letter) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kFirst[] = {16, 30, 44};
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (up < 'A' || up > 'Z') return 0;
  for (int r = 0; r < 3; ++r) {
    if (size_t i = kRows[r].find(up); i != std::string_view::npos) return static_cast<uint8_t>(kFirst[r] + i);
  }
  return 0;
}

Key ApplyConsoleShiftState(Key key, int shiftState) {
  if (!key.extended) return key;
  unsigned held = 0;
  if (shiftState & 1) held |= kShift;
  if (shiftState & 4) held |= kCtrl;
  if (shiftState & 8) held |= kAlt;
  int base = -1;
  unsigned baked = 0;
  for (int b = 0; b < kBaseCount; ++b) {
    if (kCodes[b].plain == key.code) base = b;
  }
  if (base < 0 && key.code >= scan::kShiftF1 && key.code < scan::kShiftF1 + 10) {
    base = kBF1 + (key.code - scan::kShiftF1);  // from 23~..34~, which the VT sends only with Shift
    baked = kShift;
  }
  if (base < 0) return key;
  // 23~ / 24~ are F11 / F12 and Shift-F1 / Shift-F2 at once; the Shift key tells them apart.
  if ((base == kBF11 || base == kBF12) && (held & kShift)) {
    base = kBF1 + (base - kBF11);
  } else if ((base == kBF1 || base == kBF1 + 1) && baked == kShift && !(held & kShift)) {
    base = kBF11 + (base - kBF1);
    baked = 0;
  }
  return Resolve(base, baked | held);
}

KeyDecoder::KeyDecoder(DecoderOptions options) : options_(options) {}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs, std::vector<Key>& out) {
  if (bytes.empty()) return;
  const size_t oldSize = pending_.size();
  // With nothing half decoded, as for nearly every key, the bytes are decoded where they stand and only an
  // unfinished end of them is kept.
  if (oldSize != 0) pending_.append(bytes);
  const std::string_view all = oldSize != 0 ? std::string_view(pending_) : bytes;
  size_t pos = 0;
  while (pos < all.size()) {
    const size_t n = DecodeFront(all.substr(pos), Delay::Running, options_, out);
    if (n == 0) break;
    pos += n;
  }
  if (oldSize != 0) {
    pending_.erase(0, pos);
  } else if (pos < all.size()) {
    pending_.assign(all.substr(pos));
  }
  // What is left is one unfinished sequence. Past the limit it can only be dropped, so it is kept at the
  // limit: its first bytes, which show it overlong, and its last byte, which shows whether it has reached its
  // intermediate bytes (a parameter byte after them ends it). It decodes as the whole would.
  if (pending_.size() > kMaxSequence) pending_.erase(kMaxSequence - 1, pending_.size() - kMaxSequence);
  if (pending_.empty()) {
    pendingSince_ = lastByteAt_ = -1;
    return;
  }
  if (pos >= oldSize) pendingSince_ = nowMs;  // what is left began in these bytes
  lastByteAt_ = nowMs;
}

int64_t KeyDecoder::Deadline() const {
  if (pending_.empty()) return -1;
  const int64_t delay = options_.escDelayMs > 0 ? options_.escDelayMs : 0;
  return std::min(lastByteAt_ + delay, pendingSince_ + std::max<int64_t>(delay, kMostPendingMs));
}

void KeyDecoder::Expire(int64_t nowMs, std::vector<Key>& out) {
  if (pending_.empty() || nowMs < Deadline()) return;
  const std::string_view all(pending_);
  size_t pos = 0;
  while (pos < all.size()) pos += DecodeFront(all.substr(pos), Delay::Passed, options_, out);
  pending_.clear();
  pendingSince_ = lastByteAt_ = -1;
}

uint8_t ShiftFlagsOf(Key key) {
  if (!key.extended) {
    const uint16_t c = key.code;
    return (c >= 1 && c <= 31 && c != 8 && c != 9 && c != 13 && c != 27) ? shift::kCtrl : 0;
  }
  for (const Codes& c : kCodes) {
    if (key.code == c.plain) return 0;
    if (key.code == c.shift) return shift::kLeftShift;
    if (key.code == c.ctrl) return shift::kCtrl;
    if (key.code == c.alt) return shift::kAlt;
  }
  if (key.code == scan::kShiftTab) return shift::kLeftShift;
  if ((key.code >= 16 && key.code <= 25) || (key.code >= 30 && key.code <= 38) || (key.code >= 44 && key.code <= 50))
    return shift::kAlt;
  return 0;
}

}  // namespace console
