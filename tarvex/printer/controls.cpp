#include "tarvex/printer/controls.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tarvex/core/macros.h"
#include "tarvex/core/print_job.h"
#include "tarvex/printer/effects.h"
#include "tarvex/screen/dialogs.h"

namespace tarvex {

namespace {

constexpr int kControlValueLimit = 255;  // control values are below this ("0 to 254")
constexpr int kUserCodeLimit = 256;      // user codes are below this ("0 to 255")
constexpr std::string_view kControlRange = "0 to 254";
constexpr std::string_view kUserCodeRange = "0 to 255";
constexpr size_t kParameterDigits = 3;

struct HelpBox {
  Box box;
  int firstRow, column;
  std::span<const std::string_view> texts;
};

// Every text lies inside the box's frame.
constexpr bool FitsInside(const HelpBox& help) {
  if (help.firstRow <= help.box.top || help.firstRow + static_cast<int>(help.texts.size()) > help.box.bottom)
    return false;
  for (std::string_view text : help.texts)
    if (help.column <= help.box.left || help.column + static_cast<int>(text.size()) > help.box.right) return false;
  return true;
}

constexpr std::string_view kCharacterSetTexts[] = {
    "CHANGE CHARACTER SET.",
    "Enter a number  between  0",
    "and 15.  See your  printer",
    "manual for the valid range",
};
constexpr std::string_view kMicroSpacingTexts[] = {
    "Microspacing is for very fine",
    "paper  control.  Low  numbers",
    "may give poor results.",
};
constexpr std::string_view kPageLengthTexts[] = {
    "When setting the page length in lines, the",
    "following values (for 1/6 inch line  feed)",
    "may be useful.  11 inch  paper:  66 lines,",
    "12 inch paper: 72,  A4 paper: 70 lines.",
};
constexpr std::string_view kUserCodesTexts[] = {
    "This routine lets you send any number",
    "of  decimal  codes  to  your printer.",
    "Press [RETURN] after each code and to",
    "finish. Press  [RETURN]  now  to  use",
    "printer macros. [ESC] aborts.",
};

constexpr HelpBox kCharacterSetHelp{{8, 13, 32, 61}, 9, 34, kCharacterSetTexts};
constexpr HelpBox kMicroSpacingHelp{{8, 12, 32, 64}, 9, 34, kMicroSpacingTexts};
constexpr HelpBox kPageLengthHelp{{8, 13, 32, 78}, 9, 34, kPageLengthTexts};
constexpr HelpBox kUserCodesHelp{{7, 13, 37, 77}, 8, 39, kUserCodesTexts};
static_assert(FitsInside(kCharacterSetHelp) && FitsInside(kMicroSpacingHelp) && FitsInside(kPageLengthHelp) &&
              FitsInside(kUserCodesHelp));

// The Printer menu commands that ask for a value: the code stored outside Line mode, the control macro sent
// in Line mode, the value box and the help box shown with it (none for line spacing).
struct ValueCommand {
  Code code;
  Control control;
  Box valueBox;
  const HelpBox* help;
};

constexpr ValueCommand kCharacterSetCommand{Code::CharacterSet, kCharacterSet, {9, 16, 63, 78}, &kCharacterSetHelp};
constexpr ValueCommand kLineSpacingCommand{Code::LineSpacing, kLineSpacing, {8, 15, 32, 47}, nullptr};
constexpr ValueCommand kMicroSpacingCommand{Code::MicroSpacing, kMicroSpacing, {14, 21, 62, 77}, &kMicroSpacingHelp};
constexpr ValueCommand kPageLengthCommand{Code::PageLength, kPageLength, {15, 22, 62, 77}, &kPageLengthHelp};
static_assert(HoldsValueEntry(kCharacterSetCommand.valueBox) && HoldsValueEntry(kLineSpacingCommand.valueBox) &&
              HoldsValueEntry(kMicroSpacingCommand.valueBox) && HoldsValueEntry(kPageLengthCommand.valueBox));

constexpr Box kUserCodesEntryBox{15, 22, 62, 77};
static_assert(HoldsValueEntry(kUserCodesEntryBox));

// Runs `body` with the help box shown beside it.
template <typename Body>
auto WithHelp(Program& p, const HelpBox& help, Body&& body) {
  return InBox(p, help.box, Colours::Dialog, [&] {
    ShowHelpLines(p, help.firstRow, help.column,
                  std::vector<std::string_view>(help.texts.begin(), help.texts.end()));
    return body();
  });
}

// The number in a value field (at most three digits); an empty field is 0.
int FieldNumber(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The number as a stored parameter: three digits, padded on the left with "0".
std::string ThreeDigits(int value) {
  std::string text = std::to_string(value);
  if (text.size() < kParameterDigits) text.insert(0, kParameterDigits - text.size(), '0');
  return text;
}

// Asks for a control value and sends it (Line mode) or stores it as a code at the cursor. Returns true when
// the dialog was left with ESC or the value was out of range: then nothing was sent or inserted.
bool ControlValueDialog(Program& p, Code code, Control control, const Box& box) {
  EntryResult entry = ValueEntry(p, box, kControlRange, "");
  bool cancelled = entry.cancelled;
  if (!cancelled) {
    int value = FieldNumber(entry.text);
    if (value < kControlValueLimit) {
      if (p.modes.mode == kLineMode)
        SendAtOnce(p, p.settings.controls[control], entry.text);
      else
        InsertCodeAtCursor(p, code, ThreeDigits(value));
    } else {
      cancelled = true;
    }
  }
  return cancelled;
}

void RunValueCommand(Program& p, const ValueCommand& command) {
  auto dialog = [&] {
    return InBox(p, command.valueBox, Colours::Dialog,
                 [&] { return ControlValueDialog(p, command.code, command.control, command.valueBox); });
  };
  const bool cancelled = command.help != nullptr ? WithHelp(p, *command.help, dialog) : dialog();
  if (cancelled) p.menus.submenuFlag = true;
}

}  // namespace

void LineFeedCommand(Program& p) { SendAtOnce(p, p.settings.controls[kLineFeed], ""); }
void FormFeedCommand(Program& p) { SendAtOnce(p, p.settings.controls[kFormFeed], ""); }
void CharacterSetCommand(Program& p) { RunValueCommand(p, kCharacterSetCommand); }
void LineSpacingCommand(Program& p) { RunValueCommand(p, kLineSpacingCommand); }
void MicroSpacingCommand(Program& p) { RunValueCommand(p, kMicroSpacingCommand); }
void PageLengthCommand(Program& p) { RunValueCommand(p, kPageLengthCommand); }
void ResetPrinterCommand(Program& p) { SendAtOnce(p, p.settings.controls[kReset], ""); }

namespace {

// How the user codes dialog was left.
enum class UserCodesEnd { Cancelled, ToMacros, Done };

// The user codes, one value box after another in the entry box, which the caller has drawn: sent (Line mode)
// or stored as a code at the cursor when the last is followed by an empty field.
UserCodesEnd EnterUserCodes(Program& p, const Box& entryBox) {
  EntryResult entry = ValueEntry(p, entryBox, kUserCodeRange, "");
  if (entry.cancelled) return UserCodesEnd::Cancelled;
  if (entry.text.empty()) return UserCodesEnd::ToMacros;

  // Each code as three digits and "/"; a number too large for a byte is left out without a word.
  std::string macro;
  do {
    int value = FieldNumber(entry.text);
    if (value < kUserCodeLimit) macro += ThreeDigits(value) + "/";
    entry = ValueEntry(p, entryBox, kUserCodeRange, "");  // the same labels, an empty field
  } while (!entry.cancelled && !entry.text.empty());

  if (entry.cancelled) return UserCodesEnd::Cancelled;
  if (p.modes.mode == kLineMode) {
    SendAtOnce(p, macro, "");
  } else {
    InsertCodeAtCursor(p, Code::UserCodes, macro);
  }
  return UserCodesEnd::Done;
}

}  // namespace

void UserCodesCommand(Program& p) {
  const Box& entryBox = kUserCodesEntryBox;
  const UserCodesEnd end = WithHelp(p, kUserCodesHelp, [&] {
    return InBox(p, entryBox, Colours::Dialog, [&] { return EnterUserCodes(p, entryBox); });
  });
  if (end == UserCodesEnd::Cancelled || (end == UserCodesEnd::ToMacros && !NamedMacroCommand(p)))
    p.menus.submenuFlag = true;
}

}  // namespace tarvex
