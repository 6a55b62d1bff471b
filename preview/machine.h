// Inside the interpreter: the printer's state, and the machine that carries it through the stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "preview/interpreter.h"

namespace preview {

enum class Pitch : uint8_t { k10, k12, k15 };

// What the printer holds between bytes. Positions are absolute on the page, in 1/1080 inch.
struct PrinterState {
  // The print position.
  int32_t x = 0;
  int32_t y = 0;
  // Horizontal layout.
  int32_t leftMargin = 0;
  int32_t rightMargin = 0;
  bool defaultTabs = true;            // every 8 columns of the pitch in force
  std::array<int32_t, 32> tabs{};     // set stops, from the left margin, ascending
  int tabCount = 0;
  // The character pitch and style.
  Pitch pitch = Pitch::k10;
  bool condensed = false;
  bool proportional = false;
  bool doubleWidth = false;           // ESC W
  bool lineDoubleWidth = false;       // SO, until the end of the line
  uint16_t style = 0;                 // the attr:: bits that do not change the width
  int32_t extraSpace = 0;             // ESC SP, after every character
  // Vertical layout.
  int32_t lineSpacing = kInch / 6;
  int32_t storedSpacing = kInch / 6;  // ESC A n on the Proprinter, taken in use by ESC 2
  int32_t pageLength = 0;
  int32_t bottomMargin = 0;           // ESC N: skip over the perforation
  std::array<int32_t, 64> verticalTabs{};
  int verticalTabCount = 0;
  bool autoLineFeed = false;          // ESC 5 1 on the Proprinter: CR also feeds a line
  // Characters.
  bool italicTable = true;            // ESC t 0: 128-255 are the italic forms of 0-127
  bool upperControls = true;          // ESC 7: 128-159 act as the control codes 0-31
  bool lowGlyphs = false;             // Proprinter character set 2: 3-6 and 21 print as characters
  uint8_t nation = 0;
  std::array<uint8_t, 4> imageModes = {0, 1, 2, 3};  // the ESC * densities of ESC K, L, Y, Z
  int32_t lowestMark = -1;            // the lowest print line with a mark on this page
  // The print line so far, for CAN and BS.
  size_t lineGlyphs = 0;
  size_t lineRules = 0;
  int32_t lastAdvance = 0;
};

struct Command;

struct Machine {
  Machine(const Options& options, Listing* listing);

  const ProfileTraits& profile;
  Paper paper;
  std::string_view in;        // the bytes being read: the stream from offset `base`
  size_t base = 0;
  Listing* listing;           // null when not explaining
  size_t commandOffset = 0;   // where the command being run starts in the stream, for its warnings
  PrinterState s;
  PageModel model;
  Page overflow;              // the page past kMaxPages: it keeps nothing
  bool pagesCapped = false;
  bool imageDotsLost = false;  // a bit image lost dots past the right margin: warned once
  std::array<bool, 256> densityWarned{};  // by ESC * density: a density the printer lacks was warned of
  size_t pageImageBytes = 0;  // of the current page's bit images
  bool pageFull = false;      // the current page met a bound of its marks
  std::string meaning;        // what the command being run does, when explaining
  std::vector<Warning> entryWarnings;  // given since the last listing entry, when explaining

  Page& CurrentPage() { return pagesCapped ? overflow : model.pages.back(); }
  // Whether marks are kept: not past the most pages kept.
  bool Keeping() const { return !pagesCapped; }
  // Whether the current page has room for a mark of `imageBytes` (0 for a glyph or a rule); warns once a
  // page when it has not.
  bool Room(size_t imageBytes = 0) {
    if (!Keeping()) return false;
    const Page& page = CurrentPage();
    bool room = imageBytes ? pageImageBytes + imageBytes <= kMaxPageImageBytes
                           : page.glyphs.size() + page.underlines.size() < kMaxPageMarks;
    if (!room && !pageFull) {
      pageFull = true;
      Warn("more marks than a page can hold: the rest of this page's are not kept");
    }
    return room;
  }
  size_t PagesKept() const { return model.pagesTaken + model.pages.size(); }
  // The page the print position is on, from 1: pages already taken and pages past the most kept count.
  size_t PageNumber() const { return PagesKept() + model.pagesNotKept; }
  bool Explaining() const { return listing != nullptr; }
  void Warn(std::string text) {
    ++model.warningCount;
    if (listing) entryWarnings.push_back({commandOffset, text});
    if (model.warnings.size() < kKeptWarnings) model.warnings.push_back({commandOffset, std::move(text)});
  }
  // The same, with the text made only when it is kept or listed: for the warnings a stream can give for
  // every byte or two, which past the kept ones then cost no more than their count.
  template <typename MakeText>
  void WarnLazily(MakeText make) {
    if (!listing && model.warnings.size() >= kKeptWarnings) {
      ++model.warningCount;
      return;
    }
    Warn(make());
  }

  // Appends to `meaning` when explaining; numbers are written in decimal.
  template <typename... Parts>
  void Say(const Parts&... parts) {
    if (!Explaining()) return;
    (Append(parts), ...);
  }

 private:
  void Append(std::string_view text) { meaning += text; }
  void Append(const char* text) { meaning += text; }
  void Append(const std::string& text) { meaning += text; }
  void Append(int value) { meaning += std::to_string(value); }
  void Append(long value) { meaning += std::to_string(value); }
};

// Resets everything but the position on the page, as ESC @ and power-on do.
void ResetState(Machine& m);

// Carriage and paper (motion.cpp).
void CarriageReturn(Machine& m);
void LineFeed(Machine& m);                 // one line at the line spacing, back to the left margin
void LineFeeds(Machine& m, int count);     // as many, in one step where it can
void Feed(Machine& m, int32_t distance);   // paper only; the carriage stays
void FormFeed(Machine& m);
void VerticalTab(Machine& m);
void HorizontalTab(Machine& m);
void Backspace(Machine& m);
void CancelLine(Machine& m);
// Moves the carriage to `x` when it lies within the margins; otherwise warns and stays.
void MoveTo(Machine& m, int32_t x, std::string_view what);
void StartLine(Machine& m);                // the carriage came back: a new print line begins
// A new page length, from the top of the page: the page grows where marks lie below it, and a carriage
// past it goes on to the next page.
void SetPageLength(Machine& m, int32_t length);

// Characters (characters.cpp).
int32_t ColumnWidth(const Machine& m);     // one column of the pitch in force, for margins and tabs
int32_t CharWidth(const Machine& m, uint8_t ch);
int32_t ExtraSpace(const Machine& m);
uint16_t Attributes(const Machine& m);
// Prints one character of the table in force; `extra` adds attributes (the italic table).
void PrintChar(Machine& m, uint8_t ch, uint16_t extra = 0);
// Prints a text byte as the character tables give it.
void PrintByte(Machine& m, uint8_t byte);
// Whether a byte is printed as a character rather than taken as a control code.
bool IsText(const Machine& m, uint8_t byte);

// "1/6 inch": a distance in 1/1080 inch as a reduced fraction.
std::string InchText(int32_t distance);

}  // namespace preview
