/*
 * Runs a key loop inside a box: the help is drawn once, then each pass shows the current code and
 * waits for a key. The arrows step round a closed ring of codes. Enter hands the code to the
 * typing routine and ends the loop; Escape ends it with nothing typed.
 */
#include "tarvex/editing/char_picker.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/keys.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/editing/typing.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"

namespace tarvex {

namespace {

// The frame drawn by the first and third lines surrounds the character shown at row 8, column 68.
constexpr std::array<std::string_view, 4> kHelp = {
    "Upper Ascii Set - Scroll up and down with arrow keys.    \xc9\xcd\xbb",
    "[ESC] to exit or [RETURN] to accept the character.",
    "Your printer MUST be in IBM graphics mode to print       \xc8\xcd\xbc",
    "these characters. (See your manual for details.)",
};
constexpr char kFrameTop[] = {glyph::kDoubleTopLeft, glyph::kDoubleLine, glyph::kDoubleTopRight};
constexpr char kFrameBottom[] = {glyph::kDoubleBottomLeft, glyph::kDoubleLine, glyph::kDoubleBottomRight};
static_assert(kHelp[0].substr(57) == std::string_view(kFrameTop, 3) &&
                  kHelp[2].substr(57) == std::string_view(kFrameBottom, 3),
              "the frame stands in columns 67 to 69");

constexpr Box kPickerBox{6, 11, 8, 72};

constexpr int kFirst = 127;
constexpr int kLast = 254;  // 255 is never offered

// The help and the character offered, until ESC, or Enter, which types it.
void Pick(Program& p) {
  // The text starts at column 10, so offset 57 falls on column 67 and the frame's gap on 68.
  ShowHelpLines(p, 7, 10, std::vector<std::string_view>(kHelp.begin(), kHelp.end()));
  int code = kFirst;
  while (true) {
    HideCursor(p);
    Write(p, 8, 68, std::string(1, static_cast<char>(code)));
    KeyEvent key = ReadKey(p, Letters::AsTyped);
    if (key.extended) {
      // Up at 254 wraps to 127, so code never leaves the range.
      if (key.code == console::scan::kUp) code = code == kLast ? kFirst : code + 1;
      if (key.code == console::scan::kDown) code = code == kFirst ? kLast : code - 1;
      // Scan codes must not reach the Escape and Enter tests below.
      continue;
    }
    if (key.control && key.code == kEscape) break;
    if (key.control && key.code == kEnter) {
      SetColours(p, Colours::Normal);
      // Held as an int, 200 arrives as 200, not as a sign-extended char.
      TypeCharacter(p, static_cast<uint16_t>(code));
      break;
    }
  }
}

}  // namespace

void CharacterPicker(Program& p) { InBox(p, kPickerBox, Colours::MainMenu, [&] { Pick(p); }); }

}  // namespace tarvex
