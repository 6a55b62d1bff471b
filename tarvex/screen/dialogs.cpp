#include "tarvex/screen/dialogs.h"

#include <array>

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
};

// Indexed by EntryKind - 1. Document names keep the case they are typed in: a new file is created with it, and
// an existing one is found whatever its case.
constexpr std::array<EntryCaption, 7> kEntryCaptions = {{
    {" Load Text ", false},
    {" Save Text ", false},
    {" Print Macro ", true},
    {" Search Text ", false},
    {" Replace Text ", false},
    {" Config File ", true},
    {" ASCII Save ", false},
}};

constexpr int kEntryTop = 17, kEntryBottom = 19, kEntryLeft = 5, kEntryRight = 75;
constexpr int kEntryMaxLength = kEntryWidth;
// Where a notice stands on row 2: right of "Block On" (columns 15 to 22), left of the question of a code's
// deletion (from column 50).
constexpr int kNoticeRow = 2, kNoticeColumn = 24, kNoticeWidth = 25;
constexpr int kValueMaxLength = 3;

}  // namespace

void DrawBox(Program& p, int top, int bottom, int left, int right, Colours pair) {
  SetColours(p, pair);
  HideCursor(p);
  size_t inner = static_cast<size_t>(right - left - 1);
  Write(p, top, left, glyph::kDoubleTopLeft + std::string(inner, glyph::kDoubleLine) + glyph::kDoubleTopRight);
  for (int row = top + 1; row < bottom; ++row)
    Write(p, row, left, glyph::kDoubleBar + std::string(inner, ' ') + glyph::kDoubleBar);
  Write(p, bottom, left, glyph::kDoubleBottomLeft + std::string(inner, glyph::kDoubleLine) + glyph::kDoubleBottomRight);
}

void CloseBox(Program& p, int top, int bottom, int left, int right) {
  SetColours(p, Colours::Normal);
  RepaintRegion(p, top, bottom, left, right);
  if (top <= kSeparatorRow && kSeparatorRow <= bottom && p.modes.mode != kScreenMode) {
    HideCursor(p);
    Write(p, kSeparatorRow, left, std::string(static_cast<size_t>(right - left + 1), glyph::kSingleLine));
  }
}

EntryResult EditField(Program& p, bool foldLetters, std::string text, int column, int row, bool digitsOnly,
                      int maxLength) {
  EntryResult result;
  while (true) {
    HideCursor(p);
    Write(p, row, column, std::string(static_cast<size_t>(maxLength), ' '));
    Write(p, row, column, text);
    ShowCursorAt(p, row, column + static_cast<int>(text.size()));

    KeyEvent key = ReadKey(p, foldLetters ? Letters::Upcase : Letters::AsTyped);
    if (key.control) {
      if (key.code == kEnter) break;
      if (key.code == kEscape) {
        result.cancelled = true;
        break;
      }
      if (key.code == kBackspace && !text.empty()) {
        Write(p, row, column, std::string(text.size(), ' '));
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
  DrawBox(p, kEntryTop, kEntryBottom, kEntryLeft, kEntryRight, Colours::Dialog);
  Write(p, kEntryTop, kEntryLeft + 2, entry.caption);
  EntryResult result =
      EditField(p, entry.fold, std::move(text), kEntryLeft + 2, kEntryTop + 1, false, kEntryMaxLength);
  CloseBox(p, kEntryTop, kEntryBottom, kEntryLeft, kEntryRight);
  return result;
}

Answer QuestionBox(Program& p, EntryKind kind, std::string_view question) {
  DrawBox(p, kEntryTop, kEntryBottom, kEntryLeft, kEntryRight, Colours::Dialog);
  Write(p, kEntryTop, kEntryLeft + 2, kEntryCaptions[static_cast<size_t>(kind) - 1].caption);
  Write(p, kEntryTop + 1, kEntryLeft + 2, question);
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
  CloseBox(p, kEntryTop, kEntryBottom, kEntryLeft, kEntryRight);
  return answer;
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

EntryResult ValueEntry(Program& p, int boxTop, int boxLeft, std::string_view rangeText, std::string text) {
  HideCursor(p);
  Write(p, boxTop + 1, boxLeft + 2, "Enter  Value");
  Write(p, boxTop + 2, boxLeft + 2, "[ESC] - Quit");
  Write(p, boxTop + 6, boxLeft + 4, rangeText);
  return EditField(p, true, std::move(text), boxLeft + 5, boxTop + 4, true, kValueMaxLength);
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
