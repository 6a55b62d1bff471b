#include "tarvex/frame/startup.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/pure/failure.h"
#include "tarvex/core/config.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/setup_files.h"
#include "tarvex/frame/dispatch.h"
#include "tarvex/menus/file_commands.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/modes.h"
#include "tarvex/screen/screen_layout.h"
#include "version.h"

namespace tarvex {

namespace {

constexpr std::string_view kBannerTitle = "Tarvex V" TARVEX_RELEASE;
constexpr std::string_view kPressAnyKey = "Press any key to continue";

constexpr Box kBannerBox{8, 13, 30, 50};

// The command tail without its leading blanks, in the case it was typed in: a new file is created with it, and
// an existing one is found whatever its case.
std::string LoadName(std::string_view tail) {
  size_t start = tail.find_first_not_of(' ');
  return std::string(start == std::string_view::npos ? std::string_view() : tail.substr(start));
}

// Before each key: the line is filled up to the left margin, the cursor kept inside the margins.
void PrepareCursor(Program& p) {
  Cursor& c = p.cursor;
  std::string& line = p.doc.lines[static_cast<size_t>(c.currentLine)];
  int margin = p.settings.leftMargin;
  int visible = VisibleLength(line);
  if (visible < margin - 1) {
    // The blanks are appended in sight (an open code at the end is closed first); the cursor, which stood past
    // the end of the text, keeps its column.
    AppendText(line, std::string(static_cast<size_t>(margin - 1 - visible), ' '));
    c.cursorPos = ColumnToPosition(line, c.cursorCol);
  }
  if (c.cursorCol < margin) {
    c.cursorCol = margin;
    c.cursorPos = ColumnToPosition(line, margin);
    c.screenCol = c.cursorCol - c.viewLeft + 2;
  }
  c.onCode = IsMarkerAt(line, c.cursorPos);
}

}  // namespace

void Startup(Program& p, std::string_view commandTail) {
  // The general trap is the main loop's; the effect marker and the built-in tables are constants.
  p.session.loadName = LoadName(commandTail);
  FindSetupFiles(p);
  p.cursor.viewLeft = 1;
  p.cursor.advance = 1;
  p.printerState.startMacroSent = false;
  p.printer.Open("LPT1:");

  RunFileOperation(p, msg::kReadConfig, [&] { ReadConfiguration(p, p.settings.configPath); });

  SetColours(p, Colours::Normal);
  ClearScreen(p);
  DrawBox(p, kBannerBox, Colours::MainMenu);  // the working screen is drawn over it
  Write(p, 9, 33, kBannerTitle);

  AllocateDocument(p.doc, p.settings.capacity);
  p.cursor = Cursor{};
  ApplyModeRow(p, p.settings.startMode);
  Write(p, 22, 25, ModeRowOf(p.modes.mode).banner);

  HideCursor(p);
  Write(p, 24, 28, kPressAnyKey);
  WaitForAnyKey(p);

  DrawScreen(p);
  const std::optional<Charset> charset = CharsetSetting(p.env);
  if (!charset) ErrorBox(p, msg::kBadCharset);
  p.session.form = NewDocumentForm(charset.value_or(Charset::Auto));
  if (!p.session.loadName.empty() && p.modes.mode != kLineMode) LoadStartDocument(p, p.session.loadName);
  Cursor& c = p.cursor;
  c.cursorCol = p.settings.leftMargin;
  c.cursorPos = ColumnToPosition(p.doc.lines[1], c.cursorCol);  // codes before the margin column are skipped
  c.screenCol = p.settings.leftMargin + 1;
  // The printer channel never breaks lines of its own: every byte goes out as produced.
}

namespace {

// The turn itself: no trap.
void Turn(Program& p) {
  PrepareCursor(p);
  ShowStatus(p);
  auto& screen = p.con.screen();
  ShowCursorAt(p, p.cursor.cursorRow, p.cursor.screenCol);
  screen.cursorShape = p.settings.insertMode ? console::CursorShape::Underline : console::CursorShape::Block;
  const KeyEvent key = ReadKey(p, Letters::AsTyped);
  ClearNotice(p);
  DispatchKey(p, key);
}

// The turn, with an index or length error inside it turned into failure 201 for the general trap.
void TurnWithIndexErrorsTrapped(Program& p) {
  try {
    Turn(p);
  } catch (const std::logic_error& error) {
    throw console::Failure(console::failure::kRangeError, error.what());
  }
}

}  // namespace

void MainLoopStep(Program& p, IndexErrors indexErrors) {
  try {
    // With Fatal there must be no handler for std::logic_error on this path: catching it, even to throw it
    // again, would unwind the stack that shows where it came from.
    if (indexErrors == IndexErrors::Fatal)
      Turn(p);
    else
      TurnWithIndexErrorsTrapped(p);
  } catch (const console::Failure& failure) {
    GeneralTrap(p, failure.number());
  } catch (const std::bad_alloc&) {
    GeneralTrap(p, console::failure::kOutOfMemory);
  }
}

void MainLoop(Program& p, IndexErrors indexErrors) {
  while (!p.session.quit) MainLoopStep(p, indexErrors);
}

}  // namespace tarvex
