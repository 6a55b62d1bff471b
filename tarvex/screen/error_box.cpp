#include "tarvex/screen/error_box.h"

#include <new>

#include "console/pure/failure.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/rounding.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr int kTopRow = 18, kBottomRow = 21;
constexpr std::string_view kErrorTitle = " Error ";
constexpr std::string_view kPressEsc = "Press [ESC] to continue";
constexpr int kToneHz = 1000;
constexpr int kToneMs = 165;  // 3 clock ticks of 1/18.2 second

}  // namespace

Box ErrorBoxFor(int length) {
  int left = HalfRoundedToEven(80 - length);
  if (left > 22) left = 22;
  return Box{kTopRow, kBottomRow, left, 83 - left};
}

void ErrorBox(Program& p, std::string_view message) {
  const Box box = ErrorBoxFor(static_cast<int>(message.size()));
  InBox(p, box, Colours::Dialog, [&] {
    HideCursor(p);
    Write(p, box.top, box.left + 2, kErrorTitle);
    Write(p, box.top + 1, box.left + 2, message);
    Write(p, box.top + 2, box.left + 2, kPressEsc);
    if (!p.settings.noBeep) p.con.Tone(kToneHz, kToneMs);
    WaitForEsc(p);
  });
}

std::string UndocumentedMessage(int failureNumber) {
  return std::string(msg::kUndocumentedHead) + " " + std::to_string(failureNumber) +
         std::string(msg::kUndocumentedTail);
}

void GeneralTrap(Program& p, int failureNumber) {
  try {
    ErrorBox(p, UndocumentedMessage(failureNumber));
  } catch (const console::Failure&) {
    // The box itself failed: there is nothing left to report it with; the redraw below still runs.
  }
  try {
    DrawScreen(p);
    RefreshWindow(p, RulerRow::Draw);
  } catch (const console::Failure&) {
    // The main loop redraws the status on its next turn; a second report could loop.
  }
}

bool RunFileOperation(Program& p, std::string_view message, const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const console::Failure&) {
  } catch (const std::bad_alloc&) {
  }
  ErrorBox(p, message);
  return false;
}

}  // namespace tarvex
