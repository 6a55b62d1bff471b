// Boxes over the editing screen, the one-line field editor and the entry boxes built on it.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tarvex/core/program.h"
#include "tarvex/screen/box.h"

namespace tarvex {

struct EntryResult {
  std::string text;        // what the field held when it was left, also after ESC
  bool cancelled = false;  // left with ESC
};

// The kinds of the text-entry box; each has its caption.
enum class EntryKind { LoadText = 1, SaveText = 2, PrintMacro = 3, SearchText = 4, ReplaceText = 5, ConfigFile = 6,
                       AsciiSave = 7 };

// A double-line box in a colour pair; the pair stays set for text written inside it.
void DrawBox(Program& p, const Box& box, Colours pair);
// Removes a box, or everything over an area: it shows the document as the text window shows it; outside
// Screen mode the separator on row 15 comes back over the area's columns.
void CloseBox(Program& p, const Box& box);

// Draws the box, runs `body` in it and closes the box where it was drawn; gives what `body` gives. A box that
// an exception leaves stays on the screen (whoever catches it draws over it), and so does a box that the end
// of the program leaves: the farewell screen stays as it is.
template <typename Body>
auto InBox(Program& p, const Box& box, Colours pair, Body&& body) {
  DrawBox(p, box, pair);
  if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
    body();
    if (!p.session.quit) CloseBox(p, box);
  } else {
    auto result = body();
    if (!p.session.quit) CloseBox(p, box);
    return result;
  }
}

// Where an entry field stands and what it takes.
struct FieldSpec {
  int row;
  int column;
  int width;                 // the most characters it holds, and the blanks that clear it
  bool foldLetters = false;  // letters come in capitals
  bool digitsOnly = false;   // any other character is passed over
};
// Edits a text in place in its field: Enter ends, ESC cancels, Backspace removes the last character.
EntryResult EditField(Program& p, const FieldSpec& field, std::string text);
// The boxed text entry on rows 17 to 19 with the caption of its kind.
EntryResult TextEntryBox(Program& p, EntryKind kind, std::string text);
// A three-digit value field inside a box that the caller has drawn: labels on the box's rows 2, 3 and 7, the
// field on row 5.
EntryResult ValueEntry(Program& p, const Box& box, std::string_view rangeText, std::string text);
// The box holds the value-entry layout.
constexpr bool HoldsValueEntry(const Box& box) { return box.bottom - box.top == 7 && box.right - box.left == 15; }
// The longest text the entry box holds on its row: an entry, or a question.
inline constexpr int kEntryWidth = 65;
enum class Answer { Yes, No, Escape };
// A question in the place of the text-entry box, with the caption of its kind: Y or y is Yes, N or n is No,
// ESC is Escape; any other key beeps (unless NOBEP) and the question stays.
Answer QuestionBox(Program& p, EntryKind kind, std::string_view question);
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
