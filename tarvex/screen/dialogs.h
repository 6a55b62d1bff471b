// Boxes over the editing screen, the one-line field editor and the entry boxes built on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvex/core/program.h"

namespace tarvex {

struct EntryResult {
  std::string text;        // what the field held when it was left, also after ESC
  bool cancelled = false;  // left with ESC
};

// The kinds of the text-entry box; each has its caption.
enum class EntryKind { LoadText = 1, SaveText = 2, PrintMacro = 3, SearchText = 4, ReplaceText = 5, ConfigFile = 6,
                       AsciiSave = 7 };

// A double-line box in a colour pair; the pair stays set for text written inside it.
void DrawBox(Program& p, int top, int bottom, int left, int right, Colours pair);
// Removes a box: the region shows the document as the text window shows it; outside Screen mode the
// separator on row 15 comes back over the box's columns.
void CloseBox(Program& p, int top, int bottom, int left, int right);
// Edits a text in place at (row, column): Enter ends, ESC cancels, Backspace removes the last character.
EntryResult EditField(Program& p, bool foldLetters, std::string text, int column, int row, bool digitsOnly,
                      int maxLength);
// The boxed text entry on rows 17 to 19 with the caption of its kind.
EntryResult TextEntryBox(Program& p, EntryKind kind, std::string text);
// A three-digit value field inside a box that the caller has drawn at (top, left).
EntryResult ValueEntry(Program& p, int boxTop, int boxLeft, std::string_view rangeText, std::string text);
// The longest text the entry box holds on its row: an entry, or a question.
inline constexpr int kEntryWidth = 65;
enum class Answer { Yes, No, Escape };
// A question in the place of the text-entry box, with the caption of its kind: Y or y is Yes, N or n is No,
// ESC is Escape; any other key beeps (unless NOBEP) and the question stays.
Answer QuestionBox(Program& p, EntryKind kind, std::string_view question);
// The short tone of a key that is refused (none with NOBEP).
void RefusalTone(Program& p);
// A short notice on row 2, in the normal colours, that the next key takes away (ClearNotice).
void ShowNotice(Program& p, std::string_view text);
// Takes the notice away; nothing when none is shown (the main loop calls it with every key).
void TakeNoticeAway(Program& p);
inline void ClearNotice(Program& p) {
  if (p.session.noticeWidth != 0) TakeNoticeAway(p);
}
// Built-in texts, one per row from (firstRow, column), in the current colours.
void ShowHelpLines(Program& p, int firstRow, int column, const std::vector<std::string_view>& texts);
// Discards keys until ESC.
void WaitForEsc(Program& p);
// Waits for one key and discards it.
void WaitForAnyKey(Program& p);

}  // namespace tarvex
