#include "tarvex/screen/dialogs.h"

#include <array>

#include "console/pure/utf8_text.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr int kSeparatorRow = 15;

struct EntryCaption {
  std::string_view caption;
  bool fold;
  bool fileName;  // the text is a path: UTF-8 outside, edited as the CP437 characters the keyboard types
};

// Indexed by EntryKind - 1. Document names keep the case they are typed in: a new file is created with it, and
// an existing one is found whatever its case.
constexpr std::array<EntryCaption, 7> kEntryCaptions = {{
    {" Load Text ", false, true},
    {" Save Text ", false, true},
    {" Print Macro ", true, false},
    {" Search Text ", false, false},
    {" Replace Text ", false, false},
    {" Config File ", true, true},
    {" ASCII Save ", false, true},
}};

// The entry box, its caption on the top border and its field on the row below.
constexpr Box kEntryBox{17, 19, 5, 75};
constexpr int kCaptionColumn = kEntryBox.left + 2;
constexpr FieldSpec kEntryField{.row = kEntryBox.top + 1, .column = kCaptionColumn, .width = kEntryWidth};
// Where a notice stands on row 2: right of "Block On" (columns 15 to 22), left of the question of a code's
// deletion (from column 50).
constexpr int kNoticeRow = 2, kNoticeColumn = 24, kNoticeWidth = 25;
constexpr int kValueMaxLength = 3;

}  // namespace

void DrawBox(Program& p, const Box& box, Colours pair) {
  const auto [top, bottom, left, right] = box;
  SetColours(p, pair);
  HideCursor(p);
  size_t inner = static_cast<size_t>(right - left - 1);
  Write(p, top, left, glyph::kDoubleTopLeft + std::string(inner, glyph::kDoubleLine) + glyph::kDoubleTopRight);
  for (int row = top + 1; row < bottom; ++row)
    Write(p, row, left, glyph::kDoubleBar + std::string(inner, ' ') + glyph::kDoubleBar);
  Write(p, bottom, left, glyph::kDoubleBottomLeft + std::string(inner, glyph::kDoubleLine) + glyph::kDoubleBottomRight);
}

void CloseBox(Program& p, const Box& box) {
  const auto [top, bottom, left, right] = box;
  SetColours(p, Colours::Normal);
  RepaintRegion(p, top, bottom, left, right);
  if (top <= kSeparatorRow && kSeparatorRow <= bottom && p.modes.mode != kScreenMode) {
    HideCursor(p);
    Write(p, kSeparatorRow, left, std::string(static_cast<size_t>(right - left + 1), glyph::kSingleLine));
  }
}

EntryResult EditField(Program& p, const FieldSpec& field, std::string text) {
  const auto [row, column, maxLength, foldLetters, digitsOnly] = field;
  EntryResult result;
  while (true) {
    // A text passed in longer than the field (a long path) shows its end, where it is edited; the field never
    // writes past its width.
    const std::string_view shown =
        std::string_view(text).substr(text.size() > static_cast<size_t>(maxLength) ? text.size() - maxLength : 0);
    HideCursor(p);
    Write(p, row, column, std::string(static_cast<size_t>(maxLength), ' '));
    Write(p, row, column, shown);
    ShowCursorAt(p, row, column + static_cast<int>(shown.size()));

    KeyEvent key = ReadKey(p, foldLetters ? Letters::Upcase : Letters::AsTyped);
    if (key.control) {
      if (key.code == kEnter) break;
      if (key.code == kEscape) {
        result.cancelled = true;
        break;
      }
      if (key.code == kBackspace && !text.empty()) {
        Write(p, row, column, std::string(shown.size(), ' '));
        text.pop_back();
      }
      continue;
    }
    if (key.extended) continue;
    if (static_cast<int>(text.size()) < maxLength && (key.digit || !digitsOnly))
      text.push_back(static_cast<char>(key.code));
  }
  result.text = std::move(text);
  return result;
}

EntryResult TextEntryBox(Program& p, EntryKind kind, std::string text) {
  const EntryCaption& entry = kEntryCaptions[static_cast<size_t>(kind) - 1];
  // A file name is edited as the characters it shows (é, not its two bytes) and given back in UTF-8, the
  // names of Linux. A name that is not UTF-8, or has a character that no CP437 byte stands for, is edited as
  // its bytes.
  std::string characters;
  const bool asCharacters = entry.fileName && console::ReadUtf8(text, &characters).Placed();
  EntryResult result = InBox(p, kEntryBox, Colours::Dialog, [&] {
    Write(p, kEntryBox.top, kCaptionColumn, entry.caption);
    FieldSpec field = kEntryField;
    field.foldLetters = entry.fold;
    return EditField(p, field, asCharacters ? std::move(characters) : std::move(text));
  });
  if (asCharacters) {
    std::string utf8;
    console::AppendCp437AsUtf8(utf8, result.text);
    result.text = std::move(utf8);
  }
  return result;
}

namespace {

// The question inside the entry box, until its answer.
Answer Ask(Program& p, EntryKind kind, std::string_view question) {
  Write(p, kEntryBox.top, kCaptionColumn, kEntryCaptions[static_cast<size_t>(kind) - 1].caption);
  Write(p, kEntryField.row, kEntryField.column, question);
  Answer answer;
  while (true) {
    const KeyEvent key = ReadKey(p, Letters::Upcase);
    if (key.control && key.code == kEscape) {
      answer = Answer::Escape;
      break;
    }
    if (!key.extended && !key.control && (key.code == 'Y' || key.code == 'N')) {
      answer = key.code == 'Y' ? Answer::Yes : Answer::No;
      break;
    }
    RefuseKey(p);
  }
  return answer;
}

}  // namespace

Answer QuestionBox(Program& p, EntryKind kind, std::string_view question) {
  return InBox(p, kEntryBox, Colours::Dialog, [&] { return Ask(p, kind, question); });
}

void ShowNotice(Program& p, std::string_view text) {
  ClearNotice(p);
  SetColours(p, Colours::Normal);
  const std::string_view shown = text.substr(0, kNoticeWidth);
  Write(p, kNoticeRow, kNoticeColumn, shown);
  p.session.noticeWidth = static_cast<int>(shown.size());
}

void TakeNoticeAway(Program& p) {
  SetColours(p, Colours::Normal);
  Write(p, kNoticeRow, kNoticeColumn, std::string(static_cast<size_t>(p.session.noticeWidth), ' '));
  p.session.noticeWidth = 0;
}

EntryResult ValueEntry(Program& p, const Box& box, std::string_view rangeText, std::string text) {
  HideCursor(p);
  Write(p, box.top + 1, box.left + 2, "Enter  Value");
  Write(p, box.top + 2, box.left + 2, "[ESC] - Quit");
  Write(p, box.top + 6, box.left + 4, rangeText);
  const FieldSpec field{
      .row = box.top + 4, .column = box.left + 5, .width = kValueMaxLength, .foldLetters = true, .digitsOnly = true};
  return EditField(p, field, std::move(text));
}

void ShowHelpLines(Program& p, int firstRow, int column, const std::vector<std::string_view>& texts) {
  int row = firstRow;
  for (std::string_view text : texts) Write(p, row++, column, text);
}

void WaitForEsc(Program& p) {
  while (true) {
    KeyEvent key = ReadKey(p, Letters::AsTyped);
    if (key.control && key.code == kEscape) return;
  }
}

void WaitForAnyKey(Program& p) { ReadKey(p, Letters::AsTyped); }

}  // namespace tarvex
