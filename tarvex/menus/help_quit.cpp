/*
 * Runs the version box, the key help and the quit dialogue as commands of the main menu, each a
 * body inside InBox. A body reports back through shared state: mainMenuFlag asks for the main menu
 * again, and session.quit ends the program. The first two wait for ESC and then go back to the
 * main menu, while the quit dialogue does one or the other, depending on the mode, the answer and
 * the result of a save.
 */
#include "tarvex/menus/help_quit.h"

#include <array>
#include <string_view>
#include <vector>

#include "tarvex/menus/document_lock.h"
#include "tarvex/menus/file_commands.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"
#include "version.h"

namespace tarvex {

namespace {

constexpr std::array<std::string_view, 13> kKeyHelp = {
    "F1 - Delete to end of line", "F2 - Extended ASCII",      "F3 - Block begin/end",
    "F4 - Reform Paragraph",      "F5 - Search/Replace",      "F6 - Centre Line",
    "SHIFT-F1 - Delete line",     "SHIFT-F2 - Shell to DOS",  "SHIFT-F3 - Paste",
    "SHIFT-F5 - Repeat Search",   "ALT-F1 - Delete document", "CTRL-PgUp - Top of text",
    "CTRL-PgDn - Bottom of text"};
static_assert(kKeyHelp.size() == 13);

constexpr Box kVersionBox{7, 10, 14, 36};
// Rows 7 and 21 are the frame, which leaves rows 8 to 20 for exactly the 13 help lines; one more
// line needs a taller box.
constexpr Box kKeyHelpBox{7, 21, 14, 43};
constexpr Box kQuitBox{8, 10, 17, 54};

constexpr std::string_view kQuitLineMode = "Are you sure you want to quit? Y/N";
constexpr std::string_view kQuitSave = "Do you wish to save this file? Y/N";
constexpr std::string_view kFarewell = "Tarvex V" TARVEX_VERSION;

void EndProgram(Program& p) {
  p.pen.attr = ColourAttr(7, 0);  // fixed, not the configured normal colours
  ClearScreen(p);
  Write(p, 1, 1, kFarewell);
  HideCursor(p);
  ReleaseDocumentLock(p);
  p.session.quit = true;
}

// The contents of the three boxes, each until its answer.
void ShowVersion(Program& p) {
  Write(p, 7, 27, " Varn ");
  Write(p, 8, 16, "Tarvex V" TARVEX_RELEASE);
  Write(p, 9, 16, FormName(p.session.form));  // how Save text writes the document
  WaitForEsc(p);
  p.menus.mainMenuFlag = true;
}

void ShowKeyHelp(Program& p) {
  ShowHelpLines(p, 8, 16, std::vector<std::string_view>(kKeyHelp.begin(), kKeyHelp.end()));
  WaitForEsc(p);
  p.menus.mainMenuFlag = true;
}

void AskToQuit(Program& p) {
  const bool lineMode = p.modes.mode == kLineMode;
  Write(p, 8, 19, " Quit ");
  Write(p, 9, 19, lineMode ? kQuitLineMode : kQuitSave);
  KeyEvent key = ReadKey(p, Letters::AsTyped);
  // An extended key counts as no answer, so its code can't be taken for a letter. Capitals are
  // folded next: Y is 89, and 89 + 32 = 121 is y.
  char answer = key.extended ? 0 : static_cast<char>(key.code);
  if (answer >= 'A' && answer <= 'Z') answer = static_cast<char>(answer + 32);

  bool end = false;
  if (answer == 'y') {
    if (lineMode) {
      end = true;
    } else {
      EntryResult name = TextEntryBox(p, EntryKind::SaveText, p.session.loadName);
      p.session.loadName = name.text;
      // Cancelling the name box skips the save, and a save that is declined or fails leaves end
      // false, so the main menu comes back.
      end = !name.cancelled && SaveAsking(p, name.text, EffectCodes::Kept) == SaveOutcome::Saved;
    }
  } else if (answer == 'n') {
    // N leaves without saving, but in Line mode it answers the other question and keeps the
    // program running.
    end = !lineMode;
  }
  if (end) {
    EndProgram(p);  // nothing is closed over the farewell screen
    return;
  }
  p.menus.mainMenuFlag = true;
}

}  // namespace

void VersionBox(Program& p) { InBox(p, kVersionBox, Colours::PullDown, [&] { ShowVersion(p); }); }
void KeyHelpBox(Program& p) { InBox(p, kKeyHelpBox, Colours::PullDown, [&] { ShowKeyHelp(p); }); }
void QuitDialogue(Program& p) { InBox(p, kQuitBox, Colours::PullDown, [&] { AskToQuit(p); }); }

}  // namespace tarvex
