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

namespace {

constexpr int kMacroCode = 24;
constexpr int kLineFeedCode = 25;
constexpr int kFormFeedCode = 27;
constexpr int kCharacterSetCode = 28;  // 28 to 31: the controls with a parameter, controls 3 to 6
constexpr int kPageLengthCode = 31;
constexpr int kUserCodesCode = 32;

enum Control { kLineFeed = 0, kFormFeed = 1 };

}  // namespace

int EffectOnCode(int effect) { return effect; }

int EffectOffCode(int effect) { return effect <= 8 ? effect + 11 : effect + 12; }

void InsertCodeAtCursor(Program& p, int codeByte, std::string_view payload) {
  p.cursor.cursorPos = InsertEffectCode(CurrentLine(p), p.cursor.cursorPos, codeByte, payload);
  RefreshLine(p, Repaint::CursorRow);
}

void EffectCommand(Program& p, int effect, bool on) {
  size_t index = static_cast<size_t>(effect - 1);
  if (p.modes.mode == kLineMode) {
    SendAtOnce(p, on ? p.settings.effectOn[index] : p.settings.effectOff[index], "");
    return;
  }
  InsertCodeAtCursor(p, on ? EffectOnCode(effect) : EffectOffCode(effect), "");
}

bool NamedMacroCommand(Program& p) {
  EntryResult name = TextEntryBox(p, EntryKind::PrintMacro, "");
  if (name.cancelled) return false;
  if (name.text.empty()) return true;
  std::string macro;
  bool found = false;
  bool read = RunFileOperation(p, msg::kReadMacroLibrary, [&] {
    std::string bytes;
    std::string path = p.settings.setupPrefix + std::string(kMacroLibraryName);
    if (int failure = console::ReadWholeFile(path, bytes); failure != 0) throw console::Failure(failure);
    for (const std::string& line : SplitTextLines(bytes)) {
      if (line.size() < name.text.size() || line.compare(0, name.text.size(), name.text) != 0) continue;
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
    InsertCodeAtCursor(p, kMacroCode, macro);
  }
  return true;
}

void PrintCode(Program& p, int codeByte, std::string_view payload) {
  const Settings& s = p.settings;
  if (codeByte >= 1 && codeByte <= 11) {
    SendMacro(p, s.effectOn[static_cast<size_t>(codeByte - 1)], "");
  } else if ((codeByte >= 12 && codeByte <= 19) || (codeByte >= 21 && codeByte <= 23)) {
    int effect = codeByte <= 19 ? codeByte - 11 : codeByte - 12;
    SendMacro(p, s.effectOff[static_cast<size_t>(effect - 1)], "");
  } else if (codeByte == kMacroCode || codeByte == kUserCodesCode) {
    SendMacro(p, payload, "");
  } else if (codeByte == kLineFeedCode) {
    SendMacro(p, s.controls[kLineFeed], "");
  } else if (codeByte == kFormFeedCode) {
    SendMacro(p, s.controls[kFormFeed], "");
  } else if (codeByte >= kCharacterSetCode && codeByte <= kPageLengthCode) {
    SendMacro(p, s.controls[static_cast<size_t>(codeByte - kCharacterSetCode + 2)], payload);
  }
  // Any other byte (only in a file written elsewhere) stands for nothing the printer knows.
}

}  // namespace tarvex
