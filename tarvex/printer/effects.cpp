/*
 * Carries out effects and named macros in one of two ways: in Line mode the macro is sent at once,
 * otherwise a code is inserted at the cursor and PrintCode finds its macro when the text is
 * printed. Codes for effects and controls only select an entry in the settings, so a changed
 * configuration also changes how existing text prints. A named macro is stored with its own text
 * and no longer needs the library.
 */
#include "tarvex/printer/effects.h"

#include <string>

#include "console/platform/files.h"
#include "console/pure/failure.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/macros.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/print_job.h"
#include "tarvex/core/text_lines.h"
#include "tarvex/editing/line_ops.h"
#include "tarvex/printer/effect_codes.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

int EffectOnCode(int effect) { return Byte(EffectCode(effect, CodeKind::EffectOn)); }

int EffectOffCode(int effect) { return Byte(EffectCode(effect, CodeKind::EffectOff)); }

void InsertCodeAtCursor(Program& p, Code code, std::string_view payload) {
  // The cursor moves past the new code, so codes inserted one after another keep their order. An
  // empty payload makes a code of three bytes: a cursor at 5 within the line goes to 8.
  p.cursor.cursorPos = InsertEffectCode(CurrentLine(p), p.cursor.cursorPos, Byte(code), payload);
  RefreshLine(p, Repaint::CursorRow);
}

void EffectCommand(Program& p, int effect, bool on) {
  size_t index = static_cast<size_t>(effect - 1);
  if (p.modes.mode == kLineMode) {
    SendAtOnce(p, on ? p.settings.effectOn[index] : p.settings.effectOff[index], "");
    return;
  }
  InsertCodeAtCursor(p, EffectCode(effect, on ? CodeKind::EffectOn : CodeKind::EffectOff), "");
}

bool NamedMacroCommand(Program& p) {
  EntryResult name = TextEntryBox(p, EntryKind::PrintMacro, "");
  if (name.cancelled) return false;
  // An empty name would match the first line of the library. The result is true here, as for a
  // name that isn't found, because only ESC is to bring the Options menu back.
  if (name.text.empty()) return true;
  std::string macro;
  bool found = false;
  bool read = RunFileOperation(p, msg::kReadMacroLibrary, [&] {
    std::string bytes;
    std::string path = p.settings.setupPrefix + std::string(kMacroLibraryName);
    if (int failure = console::ReadWholeFile(path, bytes); failure != 0) throw console::Failure(failure);
    for (const std::string& line : SplitTextLines(bytes)) {
      if (line.size() < name.text.size() || line.compare(0, name.text.size(), name.text) != 0) continue;
      // Two characters after the name are skipped: for a name of 4 the macro starts at index 6,
      // and a line of 6 characters or fewer gives an empty macro.
      size_t from = name.text.size() + 2;
      macro = from < line.size() ? line.substr(from) : std::string();
      // Stored as a code, a marker inside would end the code early; no valid macro holds one.
      if (macro.find(kEffectMarker) != std::string::npos) throw console::Failure(console::failure::kInvalidNumber);
      found = true;
      break;
    }
  });
  if (!read || !found) return true;
  if (p.modes.mode == kLineMode) {
    RunFileOperation(p, msg::kReadMacroLibrary, [&] { SendAtOnce(p, macro, ""); });
  } else {
    InsertCodeAtCursor(p, Code::Macro, macro);
  }
  return true;
}

void PrintCode(Program& p, int codeByte, std::string_view payload) {
  const CodeFact* code = FindCode(codeByte);
  // A byte that is no code (only in a file written elsewhere) stands for nothing the printer knows.
  if (code == nullptr) return;
  const Settings& s = p.settings;
  switch (code->kind) {
    case CodeKind::EffectOn:
      SendMacro(p, s.effectOn[code->macro], "");
      break;
    case CodeKind::EffectOff:
      SendMacro(p, s.effectOff[code->macro], "");
      break;
    case CodeKind::Control:
      SendMacro(p, s.controls[code->macro], "");
      break;
    case CodeKind::ControlValue:
      // The payload is the parameter in three digits, so a page length of 66 arrives as 066.
      SendMacro(p, s.controls[code->macro], payload);
      break;
    case CodeKind::StoredMacro:
      // The payload is itself the macro: user codes 27 and 64 are stored as 027/064/.
      SendMacro(p, payload, "");
      break;
  }
}

}  // namespace tarvex
