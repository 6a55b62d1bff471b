#include "tarvex/editing/search.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/undo.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

enum Command { kNone = 0, kSearch = 1, kReplace = 2 };

// The F5 menu and its box.
constexpr std::array<std::string_view, 2> kCommandItems = {"Search ", "Replace "};
constexpr MenuSpec kCommandMenu{"", kCommandItems, "SR"};
constexpr Box kMenuBox{6, 9, 5, 15};

// The options box with its help and the box of the option field beside it.
constexpr std::array<std::string_view, 5> kOptionLines = {
    "Search options", "W - Whole words only", "I - Ignore case", "N - No query on replace",
    "G - Global (full document)"};
constexpr Box kOptionsBox{6, 12, 5, 34};
constexpr int kOptionsTextRow = 7, kOptionsTextColumn = 7;
constexpr Box kFieldBox{6, 8, 40, 48};
constexpr FieldSpec kOptionsField{.row = 7, .column = 42, .width = 4, .foldLetters = true};

// The replace question, where the delete-code question is asked too.
constexpr std::string_view kReplaceQuestion = "Replace? Y/N/ESC > ";
constexpr int kQuestionRow = 2, kQuestionColumn = 50, kQuestionWidth = 20;

// Code page 437 letters with an accent: lower case, upper case.
constexpr std::array<std::array<unsigned char, 2>, 7> kAccentedPairs = {{
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80}}};

// Maps every byte to itself, except the lower-case letters that option I folds.
constexpr std::array<char, 256> MakeFoldTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = static_cast<char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<size_t>(c)] = static_cast<char>(c - 'a' + 'A');
  for (const auto& pair : kAccentedPairs) table[pair[0]] = static_cast<char>(pair[1]);
  return table;
}
constexpr std::array<char, 256> kFoldTable = MakeFoldTable();

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// The folded copy of `text` in `out`, whose storage is reused from line to line.
void FoldInto(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = kFoldTable[static_cast<unsigned char>(text[i])];
}

// A word boundary for option W: a blank or the marker of an embedded code.
bool IsBoundary(char c) { return c == ' ' || c == kEffectMarker; }

// Option W: the occurrence of `length` characters at position q has a boundary on both sides.
bool IsWholeWord(std::string_view line, int q, int length) {
  bool left = q == 1 || IsBoundary(line[static_cast<size_t>(q - 2)]);
  int after = q + length;  // the position just after the occurrence
  bool right = after > Length(line) || IsBoundary(line[static_cast<size_t>(after - 1)]);
  return left && right;
}

// The first occurrence of `text` in `haystack` at or after position `from`, or 0.
int Find(std::string_view haystack, std::string_view text, int from) {
  size_t at = haystack.find(text, static_cast<size_t>(from < 1 ? 0 : from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The cursor on the first character of the occurrence at (line, pos); the line on the first window row.
void ShowOccurrence(Program& p, int line, int pos) {
  Cursor& c = p.cursor;
  const std::string& text = p.doc.lines[static_cast<size_t>(line)];
  c.currentLine = line;
  c.cursorPos = RestingPosition(text, pos);  // an occurrence inside a code: the cursor just after the code
  int at = c.cursorPos;
  c.cursorCol = PositionToColumn(text, at);
  c.cursorRow = p.modes.windowTop;
  RefreshLine(p, Repaint::Window);
}

// Nothing (more) found: the cursor after the last character of the last line, on the same screen row.
void ToEndOfDocument(Program& p) {
  Cursor& c = p.cursor;
  c.currentLine = p.doc.lineCount;
  const std::string& line = p.doc.lines[static_cast<size_t>(c.currentLine)];
  c.cursorPos = Length(line) + 1;
  c.cursorCol = PositionToColumn(line, c.cursorPos);
  RefreshLine(p, Repaint::Window);
}

// Waits for Y, N or ESC at the replace question, with the cursor shown on the occurrence.
uint16_t AskReplace(Program& p) {
  SetColours(p, Colours::Normal);
  Write(p, kQuestionRow, kQuestionColumn, kReplaceQuestion);
  ShowCursorAt(p, p.cursor.cursorRow, p.cursor.screenCol);
  KeyEvent key;
  do {
    key = ReadKey(p, Letters::Upcase);
  } while (key.extended || (key.code != 'Y' && key.code != 'N' && key.code != kEscape));
  HideCursor(p);
  SetColours(p, Colours::Normal);
  Write(p, kQuestionRow, kQuestionColumn, std::string(kQuestionWidth, ' '));
  return key.code;
}

// Runs the field for the option letters in its box beside the help; sets the four flags from what was typed.
// False when the field was left with ESC.
bool AskOptions(Program& p) {
  SearchSettings& s = p.search;
  const EntryResult options = InBox(p, kOptionsBox, Colours::Dialog, [&] {
    int row = kOptionsTextRow;
    for (std::string_view text : kOptionLines) Write(p, row++, kOptionsTextColumn, text);
    return InBox(p, kFieldBox, Colours::Dialog, [&] { return EditField(p, kOptionsField, ""); });
  });
  auto has = [&options](char letter) { return options.text.find(letter) != std::string::npos; };
  s.wholeWords = has('W');
  s.ignoreCase = has('I');
  s.noQuery = has('N');
  s.fromTop = has('G');
  return !options.cancelled;
}

// The F5 dialogue; leaves lastCommand at 0 when it was cancelled or refused.
void RunDialogue(Program& p) {
  SearchSettings& s = p.search;
  int& selection = p.menus.Of(MenuId::Search);
  selection = s.lastCommand;
  int choice = MenuInBox(p, kMenuBox, selection, kCommandMenu, Colours::Dialog);
  s.lastCommand = choice;
  if (choice == kNone) return;

  EntryResult search = TextEntryBox(p, EntryKind::SearchText, s.searchText);
  s.searchText = search.text;
  if (s.searchText.empty()) {
    ErrorBox(p, msg::kNullSearch);
    s.lastCommand = kNone;
    return;
  }
  if (s.searchText.find(' ') != std::string::npos) {
    ErrorBox(p, msg::kPhraseSearch);
    s.lastCommand = kNone;
    return;
  }
  if (search.cancelled) {
    s.lastCommand = kNone;
    return;
  }

  if (s.lastCommand == kReplace) {
    EntryResult replace = TextEntryBox(p, EntryKind::ReplaceText, s.replaceText);
    s.replaceText = replace.text;
    if (replace.cancelled) s.lastCommand = kSearch;
  }

  if (!AskOptions(p)) s.lastCommand = kNone;
}

// The replace step for the occurrence at (line, pos): asked unless option N, then replaced, skipped or the
// command stopped. `pos` is left where the scan goes on; false when it stops (ESC).
bool ConfirmReplace(Program& p, int line, int& pos) {
  SearchSettings& s = p.search;
  uint16_t answer = 'Y';
  if (!s.noQuery) answer = AskReplace(p);
  if (answer == kEscape) return false;
  if (answer == 'N') {
    ++pos;
    return true;
  }
  // Each answer is an undo step of its own; a replace without questions is one step for all.
  if (!s.noQuery) StepBoundary(p.doc, p.cursor);
  std::string& text = p.doc.lines[static_cast<size_t>(line)];
  text.replace(static_cast<size_t>(pos - 1), s.searchText.size(), s.replaceText);
  if (!s.noQuery) {
    RefreshLine(p, Repaint::CursorRow);  // only the cursor row changed; the cursor stays on the occurrence
    StepBoundary(p.doc, p.cursor);
  }
  pos += Length(s.replaceText);  // text that the replacement inserted is never searched
  return true;
}

// A search as the dialogue set it up, or a repeat of the last one (Shift-F5).
enum class SearchRun : uint8_t { New, Repeat };
// The search from the cursor (a new one from the top with option G); a repeat never goes to the top.
void RunSearch(Program& p, SearchRun run) {
  SearchSettings& s = p.search;
  if (s.ignoreCase) s.searchText = FoldCase(s.searchText);
  Cursor& c = p.cursor;
  if (s.fromTop && run == SearchRun::New) {
    c.currentLine = 1;
    c.cursorPos = ColumnToPosition(p.doc.lines[1], p.settings.leftMargin);
  }

  const bool replace = s.lastCommand == kReplace;
  const bool quiet = replace && s.noQuery;  // no screen update until the end of the document
  const int searchLength = Length(s.searchText);
  std::string folded;
  int l = c.currentLine;
  int pos = c.cursorPos;
  while (true) {
    // The line is read in place: only a line that is shown or changed is built.
    std::string_view line = p.doc.lines.View(static_cast<size_t>(l));
    if (s.ignoreCase) FoldInto(line, folded);
    std::string_view searched = s.ignoreCase ? std::string_view(folded) : line;
    while (true) {
      int q = Find(searched, s.searchText, pos);
      if (q == 0 || (s.wholeWords && !IsWholeWord(line, q, searchLength))) {
        pos = (q == 0 ? Length(line) : q) + 1;
        if (pos <= Length(line)) continue;
        break;  // on to the next line
      }
      pos = q;
      if (!quiet) ShowOccurrence(p, l, pos);
      if (!replace) return;
      if (!ConfirmReplace(p, l, pos)) return;
      // The line may have changed, and been built: it is read again.
      line = p.doc.lines.View(static_cast<size_t>(l));
      if (s.ignoreCase) FoldInto(line, folded);
      searched = s.ignoreCase ? std::string_view(folded) : line;
    }
    if (++l > p.doc.lineCount) {
      ToEndOfDocument(p);
      return;
    }
    // Text left of the left margin on the following lines is not searched.
    pos = ColumnToPosition(p.doc.lines.View(static_cast<size_t>(l)), p.settings.leftMargin);
  }
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  FoldInto(text, out);
  return out;
}

void SearchCommand(Program& p) {
  RunDialogue(p);
  p.menus.Of(MenuId::Search) = p.search.lastCommand;
  if (p.search.lastCommand == kNone) {
    RefreshLine(p, Repaint::CursorRow);
    return;
  }
  RunSearch(p, SearchRun::New);
}

void RepeatSearch(Program& p) {
  if (p.search.lastCommand == kNone) return;
  HideCursor(p);
  ++p.cursor.cursorPos;
  RunSearch(p, SearchRun::Repeat);
}

}  // namespace tarvex
