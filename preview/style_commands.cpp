// Commands of character style, pitch and character tables.
#include <string>

#include "preview/handlers.h"
#include "preview/national.h"

namespace preview {
namespace {

void StyleOn(Machine& m, uint16_t bit) { m.s.style = static_cast<uint16_t>(m.s.style | bit); }
// The operands are promoted to int, so the complement has high bits set; the cast brings the
// result back to 16 bits.
void StyleOff(Machine& m, uint16_t bit) { m.s.style = static_cast<uint16_t>(m.s.style & ~bit); }
void SetStyle(Machine& m, uint16_t bit, bool on) {
  if (on) {
    StyleOn(m, bit);
  } else {
    StyleOff(m, bit);
  }
}

const char* OnOff(bool on) { return on ? " on" : " off"; }

// An on/off parameter: 0 or 1, or their digits 48 and 49. The printer takes the lowest bit of any other.
bool Switch(Machine& m, const Command& c, std::string_view p) {
  // The digits 48 and 49 have lowest bits 0 and 1, so one test at the end serves every form. For
  // example, 49 is on, while 2 is off and 3 is on, both with a warning.
  int n = Param(p, 0);
  if (n != 0 && n != 1 && n != 48 && n != 49)
    m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": expects 0 or 1 (48 or 49); its lowest bit counts");
  return (n & 1) != 0;
}

std::string_view QualityName(const Machine& m) {
  return m.profile.profile == Profile::kEpson24 ? "letter quality" : "near letter quality";
}

}  // namespace

// The pitch is 1080 divided by the column width: 90 gives 12, 72 gives 15, 63 gives 17.14 and 54
// gives 20. Any other width is reported as 10 cpi. Handlers call this after changing the state, so
// that the message gives the pitch now in force.
std::string CpiText(const Machine& m) {
  switch (ColumnWidth(m)) {
    case 90:
      return "12 cpi";
    case 72:
      return "15 cpi";
    case 63:
      return "17.14 cpi";
    case 54:
      return "20 cpi";
    default:
      return "10 cpi";
  }
}

void BoldOn(Machine& m, const Command&, std::string_view) {
  StyleOn(m, attr::kBold);
  m.Say("bold on");
}
void BoldOff(Machine& m, const Command&, std::string_view) {
  StyleOff(m, attr::kBold);
  m.Say("bold off");
}
void DoubleStrikeOn(Machine& m, const Command&, std::string_view) {
  StyleOn(m, attr::kDoubleStrike);
  m.Say("double strike on");
}
void DoubleStrikeOff(Machine& m, const Command&, std::string_view) {
  StyleOff(m, attr::kDoubleStrike);
  m.Say("double strike off");
}
void ItalicOn(Machine& m, const Command&, std::string_view) {
  StyleOn(m, attr::kItalic);
  m.Say("italic on");
}
void ItalicOff(Machine& m, const Command&, std::string_view) {
  StyleOff(m, attr::kItalic);
  m.Say("italic off");
}

void Underline(Machine& m, const Command& c, std::string_view p) {
  bool on = Switch(m, c, p);
  SetStyle(m, attr::kUnderline, on);
  m.Say("underline", OnOff(on));
}

// Parameter 0 is superscript and 1 is subscript. Both bits are written each time, so the two are
// never on together after this command.
void Script(Machine& m, const Command& c, std::string_view p) {
  bool sub = Switch(m, c, p);
  SetStyle(m, attr::kSuperscript, !sub);
  SetStyle(m, attr::kSubscript, sub);
  m.Say(sub ? "subscript on" : "superscript on");
}

void ScriptOff(Machine& m, const Command&, std::string_view) {
  StyleOff(m, attr::kSuperscript | attr::kSubscript);
  m.Say("superscript and subscript off");
}

void DoubleWidth(Machine& m, const Command& c, std::string_view p) {
  m.s.doubleWidth = Switch(m, c, p);
  m.Say("double width", OnOff(m.s.doubleWidth));
}

// Kept in a flag of its own, so the setting made by DoubleWidth is not overwritten.
void LineDoubleWidth(Machine& m, const Command&, std::string_view) {
  m.s.lineDoubleWidth = true;
  m.Say("double width to the end of the line");
}

void DoubleHeight(Machine& m, const Command& c, std::string_view p) {
  bool on = Switch(m, c, p);
  SetStyle(m, attr::kDoubleHeight, on);
  m.Say("double height", OnOff(on));
}

void Quality(Machine& m, const Command& c, std::string_view p) {
  bool on = Switch(m, c, p);
  SetStyle(m, attr::kNlq, on);
  m.Say(on ? QualityName(m) : "draft", " printing");
}

void Proportional(Machine& m, const Command& c, std::string_view p) {
  m.s.proportional = Switch(m, c, p);
  m.Say("proportional spacing", OnOff(m.s.proportional));
}

// Takes the lowest bit without the warning that Switch gives: 2 is silently off and 3 silently on.
void ProprinterProportional(Machine& m, const Command&, std::string_view p) {
  m.s.proportional = (Param(p, 0) & 1) != 0;
  m.Say("proportional spacing", OnOff(m.s.proportional), " (odd is on)");
}

// Only the pitch changes. Condensed stays as it was, which is why the message adds the resulting
// pitch.
void Pica(Machine& m, const Command&, std::string_view) {
  m.s.pitch = Pitch::k10;
  m.Say("10 characters per inch (pica); now ", CpiText(m));
}

void Elite(Machine& m, const Command&, std::string_view) {
  m.s.pitch = Pitch::k12;
  m.Say("12 characters per inch (elite); now ", CpiText(m));
}

void Fifteen(Machine& m, const Command&, std::string_view) {
  m.s.pitch = Pitch::k15;
  m.Say("15 characters per inch");
}

void Condensed(Machine& m, const Command&, std::string_view) {
  m.s.condensed = true;
  m.Say("condensed on: ", CpiText(m));
}

// Sets every attribute that has a bit, so a clear bit switches its attribute off. For example, 33
// (1 + 32) gives elite and double width, and ends condensed, proportional, bold, double strike,
// italic and underline. Letter quality, superscript and subscript have no bit here and stay as
// they were.
void MasterSelect(Machine& m, const Command&, std::string_view p) {
  int n = Param(p, 0);
  PrinterState& s = m.s;
  s.pitch = (n & 1) ? Pitch::k12 : Pitch::k10;
  s.proportional = n & 2;
  s.condensed = n & 4;
  SetStyle(m, attr::kBold, n & 8);
  SetStyle(m, attr::kDoubleStrike, n & 16);
  s.doubleWidth = n & 32;
  SetStyle(m, attr::kItalic, n & 64);
  SetStyle(m, attr::kUnderline, n & 128);
  m.Say("print mode: ", CpiText(m), (n & 2) ? ", proportional" : "", (n & 8) ? ", bold" : "",
        (n & 16) ? ", double strike" : "", (n & 32) ? ", double width" : "", (n & 64) ? ", italic" : "",
        (n & 128) ? ", underline" : "");
}

// The Proprinter's ESC I n: 2 is letter quality; 8 elite, 16 condensed; the other bits choose
// downloaded fonts, which are not shown.
void PrintMode(Machine& m, const Command& c, std::string_view p) {
  // As in MasterSelect, clear bits switch off: 10 (2 + 8) is near letter quality at the elite
  // pitch with condensed off. Bold, underline and the other styles are left alone.
  int n = Param(p, 0);
  PrinterState& s = m.s;
  SetStyle(m, attr::kNlq, n & 2);
  s.pitch = (n & 8) ? Pitch::k12 : Pitch::k10;
  s.condensed = n & 16;
  // 0x1A is 2 + 8 + 16, the bits handled above. Any other bit only adds a warning; the known bits
  // still take effect.
  if (n & ~0x1A) m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": downloaded fonts are not shown");
  m.Say("print mode: ", (n & 2) ? "near letter quality" : "draft", " at ", CpiText(m));
}

// The step depends on the quality in force when the command arrives, and the result is stored in
// 1/1080 inch, so a later change of quality does not rescale it. With n = 10, draft gives 90
// units; letter quality on the 24-pin profile gives 60.
void ExtraSpacing(Machine& m, const Command&, std::string_view p) {
  int n = Param(p, 0);
  bool quality = (m.s.style & attr::kNlq) != 0;
  int32_t unit = quality ? m.profile.lqStepUnit : kDraftStepUnit;
  m.s.extraSpace = n * unit;
  // The step is either 6 or 9 in every profile, so testing for 6 is enough to choose the text.
  m.Say("extra space of ", n, unit == 6 ? "/180" : "/120", " inch after each character");
}

void CharacterTable(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0);
  if (n == 0 || n == 48) {
    m.s.italicTable = true;
    m.Say("character table: italic (128-255 print the italic forms of 0-127)");
    return;
  }
  // From here on the table is code page 437, also for a user-defined number, which differs only in
  // the warning and the message.
  m.s.italicTable = false;
  if (n == 1 || n == 49) {
    m.Say("character table: PC code page 437 graphics");
    return;
  }
  m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": a user-defined table, shown as code page 437");
  m.Say("user-defined character table ", n, " (shown as code page 437)");
}

// Only the Proprinter profile also turns on the low glyphs; on the others their flag is left as it
// is.
void UpperAsCharacters(Machine& m, const Command&, std::string_view) {
  m.s.upperControls = false;
  if (m.profile.profile == Profile::kProprinter) {
    m.s.lowGlyphs = true;
    m.Say("character set 2: bytes 128-159, 3-6 and 21 print as characters");
  } else {
    m.Say("print bytes 128-159 as characters");
  }
}

// Clears both flags whatever the profile, undoing all that UpperAsCharacters may have set.
void UpperAsControls(Machine& m, const Command&, std::string_view) {
  m.s.upperControls = true;
  m.s.lowGlyphs = false;
  m.Say(m.profile.profile == Profile::kProprinter ? "character set 1: " : "", "bytes 128-159 act as control codes");
}

void International(Machine& m, const Command& c, std::string_view p) {
  int n = Param(p, 0);
  // An unknown number leaves the set chosen before in force.
  if (n >= kNationCount) {
    m.Warn(CommandName(c.code) + " " + std::to_string(n) + ": no such international set (0 to 12); ignored");
    m.Say("international set ", n, ": none such, ignored");
    return;
  }
  m.s.nation = static_cast<uint8_t>(n);
  m.Say("international character set: ", NationName(n));
}

void RawCharacters(Machine& m, const Command&, std::string_view p) {
  // The first two bytes are the count, not text. The parameters must hold at least these two,
  // since substr throws when its start is past the end.
  std::string_view data = p.substr(2);
  // The bytes go straight to PrintChar, so a value such as 13 is not taken as a carriage return.
  for (char ch : data) PrintChar(m, static_cast<uint8_t>(ch));
  m.Say("print the next ", static_cast<int>(data.size()), " bytes as characters, control codes too");
}

// The same for a single byte, which has no count in front of it.
void OneRawCharacter(Machine& m, const Command&, std::string_view p) {
  PrintChar(m, static_cast<uint8_t>(Param(p, 0)));
  m.Say("print byte ", Param(p, 0), " as a character");
}

}  // namespace preview
