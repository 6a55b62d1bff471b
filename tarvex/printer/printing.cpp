/*
 * Sends stored document lines to the printer, and runs the menus and dialogs that start a print or
 * set its paging and port. Both print commands send the start macro and then hand a range of line
 * numbers to PrintLines, which has each line split into text and codes. The dialogs run inside
 * InBox, so a plain return from their body still closes the box.
 */
#include "tarvex/printer/printing.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/macros.h"
#include "tarvex/core/messages.h"
#include "tarvex/core/print_job.h"
#include "tarvex/printer/effects.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/modes.h"

namespace tarvex {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kWindowFirstRow = 16;  // the first row of the text window under the separator line

constexpr std::array<std::string_view, 7> kWindowItems = {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 "};
constexpr MenuSpec kWindowMenu{"", kWindowItems, "1234567"};
constexpr Box kWindowBox{9, 17, 52, 56};
constexpr std::array<std::string_view, 3> kPrintItems = {"Print", "Window", "Set paging "};
constexpr MenuSpec kPrintMenu{" Print ", kPrintItems, "PWS"};
constexpr std::array<std::string_view, 3> kPortsItems = {"Parallel:- LPT1: ", "           LPT2: ",
                                                         "           LPT3: "};
constexpr MenuSpec kPortsMenu{" Ports ", kPortsItems, "123"};
constexpr Box kPortsBox{8, 12, 37, 56};
constexpr std::array<std::string_view, 3> kPortNames = {"LPT1:", "LPT2:", "LPT3:"};

// The paging dialog: its box and the field that asks for the lines per page, then for the top margin.
constexpr Box kPagingBox{15, 22, 52, 75};
constexpr FieldSpec kPerPageField{.row = 19, .column = 57, .width = 3, .foldLetters = true, .digitsOnly = true};
constexpr FieldSpec kTopMarginField{
    .row = kPerPageField.row, .column = kPerPageField.column, .width = 2, .foldLetters = true, .digitsOnly = true};

// The selection is a reference into p.menus, so a menu reopens on the item last highlighted in it.
int DialogMenu(Program& p, const Box& box, MenuId id, const MenuSpec& menu) {
  return ShowMenu(p, box, p.menus.Of(id), menu, Colours::Dialog);
}

// One stored line: the text between codes as it is, each code's macro in its place, then CR LF.
void PrintLine(Program& p, std::string_view line) {
  const size_t length = line.size();
  size_t at = 0;     // 0-based start of the next segment
  // An even count means plain text, an odd one the inside of a code. With | as the marker,
  // "ab|Xcd|ef" writes "ab", calls PrintCode with X and "cd", then writes "ef".
  int markers = 0;   // markers before `at`
  while (at < length) {
    size_t marker = line.find(kEffectMarker, at);
    size_t end = marker == std::string_view::npos ? length : marker;  // the segment is [at, end)
    std::string_view segment = line.substr(at, end - at);
    if (markers % 2 == 1) {
      if (!segment.empty()) PrintCode(p, static_cast<unsigned char>(segment[0]), segment.substr(1));
    } else if (!segment.empty()) {
      p.printer.Write(segment);
    }
    if (marker == std::string_view::npos) break;
    ++markers;
    at = end + 1;
    if (at < length && line[at] == kEffectMarker) {  // one code directly after another
      ++markers;
      ++at;
    }
  }
  p.printer.Write(kLineEnd);
}

// Expects nothing but the digits 0 to 9, which a digitsOnly field takes; an empty field gives 0.
int NumberOf(const std::string& digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

void PrintLines(Program& p, int first, int last) {
  for (int n = first; n <= last; ++n) {
    // A number outside the stored lines, or below 1, prints as a bare CR LF. The test for n >= 1
    // comes first so that no negative number is cast.
    bool stored = n >= 1 && static_cast<size_t>(n) < p.doc.lines.size();
    PrintLine(p, stored ? p.doc.lines.View(static_cast<size_t>(n)) : std::string_view());
  }
}

void PrintDocument(Program& p) {
  PrintOperation(p, [&] {
    SendStartMacroOnce(p);
    // At least 1: with 0 the last-page test would stay false for a document that has lines, and
    // the loop would not end.
    const int perPage = std::max(1, p.settings.linesPerPage);
    const int count = p.doc.lineCount;
    for (int page = 0;; ++page) {
      for (int i = 0; i < p.settings.topMargin; ++i) p.printer.Write(kLineEnd);
      int first = page * perPage + 1;
      // With 120 lines and 50 per page the pages take 1 to 50, 51 to 100 and 101 to 120. Exactly
      // 100 lines end on the second page, so no blank page follows.
      bool last = perPage * (page + 1) >= count;
      PrintLines(p, first, last ? count : (page + 1) * perPage);
      SendMacro(p, p.settings.controls[kFormFeed], "");
      if (last) break;
    }
  });
}

bool PrintWindow(Program& p) {
  return InBox(p, kWindowBox, Colours::Dialog, [&] {
    int n = DialogMenu(p, kWindowBox, MenuId::PrintWindow, kWindowMenu);
    if (n == 0) return false;
    const int first = p.cursor.currentLine - p.cursor.cursorRow + kWindowFirstRow;
    PrintOperation(p, [&] {
      SendStartMacroOnce(p);
      PrintLines(p, first, first + n - 1);
    });
    return true;
  });
}

void PagingDialog(Program& p) {
  InBox(p, kPagingBox, Colours::Dialog, [&] {
    HideCursor(p);
    Write(p, 16, 54, "Text Lines Per Page:");
    Write(p, 17, 54, "[ESC] - Quit");
    Write(p, 21, 56, "0 to 100");
    EntryResult lines = EditField(p, kPerPageField, std::to_string(p.settings.linesPerPage));
    if (lines.cancelled) return;
    int perPage = NumberOf(lines.text);
    if (perPage >= 101) {
      ErrorBox(p, msg::kTooManyTextLines);
      return;
    }
    // Stored before the margin is asked for, so ESC or a refused margin keeps the new lines per
    // page.
    p.settings.linesPerPage = perPage < 1 ? 1 : perPage;  // a page holds at least one line

    SetColours(p, Colours::Dialog);
    HideCursor(p);
    Write(p, 16, 54, "Top Margin Lines:   ");
    Write(p, 21, 56, "0 to 20 ");
    // The margin field blanks only its own two columns, so the third digit of a "100" would
    // otherwise stay on the screen.
    Write(p, kPerPageField.row, kPerPageField.column, std::string(static_cast<size_t>(kPerPageField.width), ' '));
    EntryResult margin = EditField(p, kTopMarginField, std::to_string(p.settings.topMargin));
    if (!margin.cancelled) {
      int top = NumberOf(margin.text);
      if (top >= 21) {
        ErrorBox(p, msg::kTopMarginTooLarge);
      } else {
        p.settings.topMargin = top;
      }
    }
  });
}

void PrintMenu(Program& p) {
  const Box& box = kOptionsDialogBox;
  InBox(p, box, Colours::Dialog, [&] {
    while (true) {
      int choice = DialogMenu(p, box, MenuId::Print, kPrintMenu);
      if (choice == 0) {
        p.menus.submenuFlag = true;
        break;
      }
      if (choice == 1 && p.modes.mode != kLineMode) {
        PrintDocument(p);
        break;
      }
      // Choice 1 gets here only in Line mode, where Print asks for a number of lines just as
      // Window does.
      if (choice == 1 || choice == 2) {
        if (choice == 2 && p.modes.mode == kScreenMode) {
          ErrorBox(p, msg::kNoWindowInScreenMode);
          continue;
        }
        if (PrintWindow(p)) break;
        continue;
      }
      PagingDialog(p);
    }
  });
}

void PortsMenu(Program& p) {
  InBox(p, kPortsBox, Colours::Dialog, [&] {
    int choice = DialogMenu(p, kPortsBox, MenuId::Ports, kPortsMenu);
    if (choice == 0) {
      p.menus.submenuFlag = true;
    } else {
      // The old port is closed before the new one opens; ESC skips both calls and leaves the port
      // as it was.
      p.printer.Close();
      p.printer.Open(kPortNames[static_cast<size_t>(choice - 1)]);
    }
  });
}

}  // namespace tarvex
