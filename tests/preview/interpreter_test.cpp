// The interpreter, command by command and per printer: where the characters land (in 1/1080 inch), with
// which pitch and attributes, on which page, and the warnings.
#include "preview/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/preview/stream.h"

namespace preview_test {
namespace {

using preview::Glyph;
using preview::PageModel;
using preview::Profile;
namespace attr = preview::attr;

// Column widths at 10, 12, 15, 17.1 and 20 characters an inch: 1080 / 10 = 108, 1080 / 12 = 90,
// down to 1080 / 20 = 54. The 63 of k17 is 1080 / 17.14. All are whole numbers, so expected
// positions can be written as multiples of them and compared exactly.
constexpr int32_t k10 = 108, k12 = 90, k15 = 72, k17 = 63, k20 = 54;
constexpr int32_t kLine = 180;  // 1/6 inch

// Where a glyph is: page (from 1), position, pitch, attributes.
struct Where {
  // Counted from 1, so that 0 is free to mean that no glyph was printed at all; see Last.
  size_t page;
  int32_t x, y, width;
  uint16_t attrs;
  // Compares all five members, so a glyph in the right place with a wrong width or a stray
  // attribute still fails.
  bool operator==(const Where&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup when a comparison of two Where
// values fails. Without it the failure would show raw bytes instead of the position and
// attributes.
std::ostream& operator<<(std::ostream& os, const Where& w) {
  return os << "{page " << w.page << ", x " << w.x << ", y " << w.y << ", width " << w.width << ", attrs " << w.attrs
            << "}";
}

// The last glyph of the stream.
Where Last(const PageModel& m) {
  // Walks the pages from the back. The decrement sits in the condition because p is unsigned: with
  // 2 pages the body sees 1 and then 0, and an empty model ends the loop without wrapping. Pages
  // without glyphs are passed over, so a stream ending in a form feed still gives the glyph before
  // it.
  for (size_t p = m.pages.size(); p-- > 0;)
    if (!m.pages[p].glyphs.empty()) {
      const Glyph& g = m.pages[p].glyphs.back();
      // The index turns into a page number here: a glyph in pages[1] is reported as page 2.
      return {p + 1, g.x, g.y, g.width, g.attrs};
    }
  // Page 0 equals none of the expected values in the tables, so a stream that prints nothing fails
  // its case instead of reading past an empty vector.
  return {0, 0, 0, 0, 0};
}

// One line per kept warning, offset first. Used as the failure message, to show which command was
// objected to when only the count is compared.
std::string Warnings(const PageModel& m) {
  std::string out;
  for (const preview::Warning& w : m.warnings) out += std::to_string(w.offset) + ": " + w.text + "\n";
  return out;
}

// One row of a command table: the bytes are a complete stream, so they must set up whatever the
// expectation depends on. The result is judged by its last character, which is why most rows end
// in a letter that shows where the carriage was left.
struct Case {
  const char* name;
  Profile profile;
  std::string bytes;
  Where last;            // of the last character printed
  // Rows that leave this out demand a stream without any warning, so a command that starts to warn
  // is noticed even when the glyph lands correctly.
  size_t warnings = 0;
};

// Prints the row's stream and compares the last glyph and the number of warnings. Earlier glyphs
// are not looked at directly; they count through the position they leave behind. Both checks are
// EXPECT, so one failing row shows both differences and the loop goes on to the next.
void Check(const Case& c) {
  // Names the row and shows its bytes in any failure below, since all rows fail at the same source
  // lines.
  SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
  PageModel m = Print(c.profile, c.bytes);
  EXPECT_EQ(Last(m), c.last);
  EXPECT_EQ(m.warnings.size(), c.warnings) << Warnings(m);
}

// Carriage and paper: where control codes and the motion commands put the next character.
TEST(Interpreter, ControlCodesMoveTheCarriageAndThePaper) {
  const Case cases[] = {
      {"text at 10 cpi", kE9, "AB", {1, k10, 0, k10, 0}},
      {"CR returns to the left margin", kE9, "AB\rC", {1, 0, 0, k10, 0}},
      {"LF also returns to the left margin", kE9, "AB\nC", {1, 0, kLine, k10, 0}},
      {"CR LF", kE24, "A\r\nB", {1, 0, kLine, k10, 0}},
      {"BS steps back one column", kE9, "AB\bC", {1, k10, 0, k10, 0}},
      {"BS stops at the left margin", kE9, "\bA", {1, 0, 0, k10, 0}},
      {"HT: default stops every 8 columns", kE9, "A\tB", {1, 8 * k10, 0, k10, 0}},
      {"HT: default stops at 12 cpi", kE9, E("M") + "A\tB", {1, 8 * k12, 0, k12, 0}},
      {"HT: ESC D stops", kE9, E("D", {5, 10, 0}) + "\tA\tB", {1, 10 * k10, 0, k10, 0}},
      {"HT: past the last stop is ignored", kE24, E("D", {5, 0}) + "\t\tA", {1, 5 * k10, 0, k10, 0}},
      {"HT: ESC D with no stops clears them", kE9, E("D", {0}) + "A\tB", {1, k10, 0, k10, 0}},
      {"HT: Proprinter defaults", kPP, "A\tB", {1, 8 * k10, 0, k10, 0}},
      {"HT: Proprinter ESC R restores the defaults", kPP, E("D", {3, 0}) + E("R") + "A\tB", {1, 8 * k10, 0, k10, 0}},
      {"VT without stops is a line feed", kE9, "A\vB", {1, 0, kLine, k10, 0}},
      {"VT to the ESC B stops", kE9, E("B", {5, 10, 0}) + "A\vB\vC", {1, 0, 10 * kLine, k10, 0}},
      {"VT past the last stop goes to the next page", kE9, E("B", {2, 0}) + "\v\vA", {2, 0, 0, k10, 0}},
      {"FF starts a new page", kE9, "A\fB", {2, 0, 0, k10, 0}},
      {"FF keeps the left margin", kE9, E("l", {3}) + "A\fB", {2, 3 * k10, 0, k10, 0}},
      {"CAN drops the line so far", kE9, "AB" + B({24}) + "C", {1, 0, 0, k10, 0}},
      {"NUL, BEL, DC1, DC3 and DEL do nothing", kE9, "A" + B({0, 7, 17, 19, 127}) + "B", {1, k10, 0, k10, 0}},
      {"an unknown control code warns", kE9, "A" + B({1}) + "B", {1, k10, 0, k10, 0}, 1},
      {"byte 141 acts as CR while 128-159 are controls", kE9, "AB" + B({141}) + "C", {1, 0, 0, k10, 0}},
      {"Proprinter ESC 5 1: CR feeds a line too", kPP, E("5", {1}) + "A\rB", {1, 0, kLine, k10, 0}},
      {"a full line wraps to the next", kE9, Times(80, "x") + "B", {1, 0, kLine, k10, 0}},
      {"the 80th column still fits", kE9, Times(79, "x") + "B", {1, 79 * k10, 0, k10, 0}},
      {"ESC Q wraps earlier", kE9, E("Q", {2}) + "ABC", {1, 0, kLine, k10, 0}},
      {"ESC Q and ESC l at 12 cpi", kE9, E("M") + E("l", {2}) + E("Q", {4}) + "ABC", {1, 2 * k12, kLine, k12, 0}},
      {"ESC l moves the left margin", kE9, E("l", {5}) + "A\rB", {1, 5 * k10, 0, k10, 0}},
      {"ESC l right of the right margin warns", kE9, E("l", {90}) + "A", {1, 0, 0, k10, 0}, 1},
      // Drivers set the right margin from the paper's width: past the line it is the line's end.
      {"ESC Q past the line ends at the line", kE9, E("l", {0}) + E("Q", {87}) + Times(80, "x") + "B",
       {1, 0, kLine, k10, 0}},
      {"ESC Q past the line on 24 pins", kE24, E("Q", {85}) + Times(79, "x") + "B", {1, 79 * k10, 0, k10, 0}},
      {"ESC Q 0 warns", kE9, E("Q", {0}) + "AB", {1, k10, 0, k10, 0}, 1},
      {"Proprinter ESC X: from column 6 to column 8", kPP, E("X", {6, 8}) + "\rABCD", {1, 5 * k10, kLine, k10, 0}},
      {"ESC $: absolute position in 1/60 inch", kE9, "AB" + E("$", {60, 0}) + "C", {1, 1080, 0, k10, 0}},
      {"ESC $ is from the left margin", kE24, E("l", {2}) + E("$", {6, 0}) + "C", {1, 2 * k10 + 108, 0, k10, 0}},
      {"ESC $ past the right margin warns", kE9, E("$", {0, 2}) + "C", {1, 0, 0, k10, 0}, 1},
      {"ESC \\ back 9/120 inch", kE9, "AB" + E("\\", {247, 255}) + "C", {1, 2 * k10 - 81, 0, k10, 0}},
      {"ESC \\ in LQ: 1/180 inch", kE24, E("x", {1}) + "AB" + E("\\", {6, 0}) + "C",
       {1, 2 * k10 + 36, 0, k10, attr::kNlq}},
      {"ESC \\ in draft on 24 pins: 1/120 inch", kE24, "AB" + E("\\", {6, 0}) + "C", {1, 2 * k10 + 54, 0, k10, 0}},
      {"ESC f 0: skip columns", kE9, "A" + E("f", {0, 3}) + "B", {1, 4 * k10, 0, k10, 0}},
      {"ESC f 1: skip lines", kE9, "A" + E("f", {1, 3}) + "B", {1, 0, 3 * kLine, k10, 0}},
  };
  for (const Case& c : cases) Check(c);
}

// Pitch and style: the width and attributes of the character after each command.
TEST(Interpreter, PitchAndStyleCommands) {
  // These are const so that expressions such as cond | dw stay constant expressions. Their type is
  // int, and a braced initializer accepts int for the uint16_t member of Where only when the value
  // is a constant that fits.
  const uint16_t dw = attr::kDoubleWidth, cond = attr::kCondensed;
  // Two letters are printed where the advance matters: the second one's x gives the width of the
  // first plus any extra spacing, and its own width the pitch in force. ESC SP 6 with double width
  // adds 6/120 inch twice, 108 units, to a 216-unit letter, so B starts at 324 while its width
  // stays 216. In proportional rows i takes 45 units and W 108. ESC ! packs several styles into
  // one byte: 1 + 8 + 32 selects elite, bold and double width, hence 2 * 90.
  const Case cases[] = {
      {"ESC M elite", kE9, E("M") + "AB", {1, k12, 0, k12, 0}},
      {"ESC g 15 cpi", kE24, E("g") + "AB", {1, k15, 0, k15, 0}},
      {"ESC P back to pica", kE9, E("M") + E("P") + "AB", {1, k10, 0, k10, 0}},
      {"SI condensed from pica", kE9, B({15}) + "AB", {1, k17, 0, k17, cond}},
      {"SI condensed from elite", kE24, E("M") + B({15}) + "AB", {1, k20, 0, k20, cond}},
      {"ESC SI is SI", kE9, E("\x0f") + "AB", {1, k17, 0, k17, cond}},
      {"condensed does not apply at 15 cpi", kE24, E("g") + B({15}) + "AB", {1, k15, 0, k15, 0}},
      {"DC2 ends condensed, keeps elite", kE9, E("M") + B({15, 18}) + "AB", {1, k12, 0, k12, 0}},
      {"Proprinter DC2 is 10 cpi", kPP, E(":") + B({15, 18}) + "AB", {1, k10, 0, k10, 0}},
      {"Proprinter ESC : elite", kPP, E(":") + "AB", {1, k12, 0, k12, 0}},
      {"Proprinter SI: 17.1 cpi", kPP, B({15}) + "AB", {1, k17, 0, k17, cond}},
      {"Proprinter ESC I 8: draft elite", kPP, E("I", {8}) + "AB", {1, k12, 0, k12, 0}},
      {"Proprinter ESC I 18: NLQ condensed", kPP, E("I", {18}) + "AB", {1, k17, 0, k17, cond | attr::kNlq}},
      {"Proprinter ESC I 0 back to draft 10 cpi", kPP, E("I", {18}) + E("I", {0}) + "AB", {1, k10, 0, k10, 0}},
      {"Proprinter ESC I 4: a downloaded font warns", kPP, E("I", {4}) + "AB", {1, k10, 0, k10, 0}, 1},
      {"ESC W 1 double width", kE9, E("W", {1}) + "AB", {1, 2 * k10, 0, 2 * k10, dw}},
      {"ESC W 49 (the digit 1)", kE9, E("W", {49}) + "AB", {1, 2 * k10, 0, 2 * k10, dw}},
      {"ESC W 0 off", kE9, E("W", {1}) + E("W", {0}) + "AB", {1, k10, 0, k10, 0}},
      {"ESC W 2 warns and takes bit 0", kE9, E("W", {2}) + "AB", {1, k10, 0, k10, 0}, 1},
      {"double width condensed", kE24, B({15}) + E("W", {1}) + "AB", {1, 2 * k17, 0, 2 * k17, cond | dw}},
      {"SO: double width for the line", kE9, B({14}) + "AB", {1, 2 * k10, 0, 2 * k10, dw}},
      {"SO ends at LF", kE9, B({14}) + "A\nB", {1, 0, kLine, k10, 0}},
      {"SO stays over CR", kE9, B({14}) + "A\rB", {1, 0, 0, 2 * k10, dw}},
      {"DC4 ends SO", kE9, B({14}) + "A" + B({20}) + "B", {1, 2 * k10, 0, k10, 0}},
      {"Proprinter SO", kPP, B({14}) + "AB", {1, 2 * k10, 0, 2 * k10, dw}},
      {"ESC w 1 double height", kE24, E("w", {1}) + "A", {1, 0, 0, k10, attr::kDoubleHeight}},
      {"ESC E bold", kE9, E("E") + "A", {1, 0, 0, k10, attr::kBold}},
      {"ESC F bold off", kE9, E("E") + E("F") + "A", {1, 0, 0, k10, 0}},
      {"ESC G double strike", kPP, E("G") + "A", {1, 0, 0, k10, attr::kDoubleStrike}},
      {"ESC H double strike off", kE9, E("G") + E("H") + "A", {1, 0, 0, k10, 0}},
      {"ESC 4 italic", kE9, E("4") + "A", {1, 0, 0, k10, attr::kItalic}},
      {"ESC 5 italic off", kE24, E("4") + E("5") + "A", {1, 0, 0, k10, 0}},
      {"ESC - 1 underline", kE9, E("-", {1}) + "A", {1, 0, 0, k10, attr::kUnderline}},
      {"ESC - 48 underline off", kPP, E("-", {1}) + E("-", {48}) + "A", {1, 0, 0, k10, 0}},
      {"ESC S 0 superscript", kE9, E("S", {0}) + "A", {1, 0, 0, k10, attr::kSuperscript}},
      {"ESC S 1 subscript", kE24, E("S", {0}) + E("S", {1}) + "A", {1, 0, 0, k10, attr::kSubscript}},
      {"ESC T cancels both", kPP, E("S", {1}) + E("T") + "A", {1, 0, 0, k10, 0}},
      {"ESC x 1 near letter quality", kE9, E("x", {1}) + "A", {1, 0, 0, k10, attr::kNlq}},
      {"ESC x 0 draft", kE24, E("x", {1}) + E("x", {0}) + "A", {1, 0, 0, k10, 0}},
      {"ESC p 1 proportional widths", kE9, E("p", {1}) + "iW", {1, 45, 0, k10, attr::kProportional}},
      {"ESC p 1 ignores elite", kE9, E("M") + E("p", {1}) + "Wi", {1, k10, 0, 45, attr::kProportional}},
      {"ESC p 0 back to the pitch", kE24, E("p", {1}) + E("p", {0}) + "iW", {1, k10, 0, k10, 0}},
      {"proportional double width", kE9, E("p", {1}) + E("W", {1}) + "iW",
       {1, 90, 0, 2 * k10, attr::kProportional | dw}},
      {"Proprinter ESC P 3: odd is on", kPP, E("P", {3}) + "iW", {1, 45, 0, k10, attr::kProportional}},
      {"Proprinter ESC P 2: even is off", kPP, E("P", {3}) + E("P", {2}) + "iW", {1, k10, 0, k10, 0}},
      {"ESC ! elite bold double width", kE9, E("!", {1 + 8 + 32}) + "AB",
       {1, 2 * k12, 0, 2 * k12, attr::kBold | dw}},
      {"ESC ! 0 clears", kE9, E("!", {255}) + E("!", {0}) + "AB", {1, k10, 0, k10, 0}},
      {"ESC SP: extra 12/120 inch", kE9, E(" ", {12}) + "AB", {1, 2 * k10, 0, k10, 0}},
      {"ESC SP in LQ: 18/180 inch", kE24, E("x", {1}) + E(" ", {18}) + "AB", {1, 2 * k10, 0, k10, attr::kNlq}},
      {"ESC SP is doubled in double width", kE9, E(" ", {6}) + E("W", {1}) + "AB", {1, 2 * k10 + 108, 0, 2 * k10, dw}},
      {"ESC @ resets pitch and style", kE9, E("E") + E("M") + B({15}) + E("@") + "AB", {1, k10, 0, k10, 0}},
      {"ESC @ resets the margins", kE24, E("l", {5}) + E("@") + "A\rB", {1, 0, 0, k10, 0}},
  };
  for (const Case& c : cases) Check(c);
}

// Line spacing and the commands of each printer's units.
TEST(Interpreter, LineSpacingInEachPrintersUnits) {
  // The same parameter means a different distance on each printer. In 1/1080 inch a step of 1/216
  // is 5 units, 1/180 is 6, 1/72 is 15, 1/60 is 18 and 1/360 is 3, so ESC 3 20 feeds 100 units on
  // 9 pins and 120 on 24. ESC J feeds once and leaves the spacing alone: 20/216 inch and then a
  // normal line feed give 100 + 180 = 280. FS 3 1 needs three line feeds to reach 9 units, which
  // shows that small steps add up without rounding.
  const Case cases[] = {
      {"default 1/6 inch", kE9, "A\nB", {1, 0, 180, k10, 0}},
      {"ESC 0: 1/8 inch", kE9, E("0") + "\nB", {1, 0, 135, k10, 0}},
      {"ESC 1: 7/72 inch", kE9, E("1") + "\nB", {1, 0, 105, k10, 0}},
      {"ESC 1 is not a 24-pin command", kE24, E("1") + "\nB", {1, 0, 180, k10, 0}, 1},
      {"ESC 2: 1/6 inch", kE24, E("0") + E("2") + "\nB", {1, 0, 180, k10, 0}},
      {"ESC 3 n: n/216 on 9 pins", kE9, E("3", {20}) + "\nB", {1, 0, 100, k10, 0}},
      {"ESC 3 n: n/180 on 24 pins", kE24, E("3", {20}) + "\nB", {1, 0, 120, k10, 0}},
      {"ESC 3 n: n/216 on the Proprinter", kPP, E("3", {20}) + "\nB", {1, 0, 100, k10, 0}},
      {"ESC A n: n/72 on 9 pins", kE9, E("A", {8}) + "\nB", {1, 0, 120, k10, 0}},
      {"ESC A n: n/60 on 24 pins", kE24, E("A", {8}) + "\nB", {1, 0, 144, k10, 0}},
      {"Proprinter ESC A n is only stored", kPP, E("A", {8}) + "\nB", {1, 0, 180, k10, 0}},
      {"Proprinter ESC 2 applies the stored ESC A", kPP, E("A", {8}) + E("2") + "\nB", {1, 0, 120, k10, 0}},
      {"Proprinter ESC 2 without ESC A: 1/6 inch", kPP, E("0") + E("2") + "\nB", {1, 0, 180, k10, 0}},
      {"ESC + n: n/360 on 24 pins", kE24, E("+", {40}) + "\nB", {1, 0, 120, k10, 0}},
      {"FS 3 n: n/360 on 24 pins", kE24, B({28, '3', 40}) + "\nB", {1, 0, 120, k10, 0}},
      {"FS 3 1 and 3 line feeds", kE24, B({28, '3', 1}) + "\n\n\nB", {1, 0, 9, k10, 0}},
      {"FS is a control code without a function on 9 pins", kE9, B({28}) + "3\nB", {1, 0, kLine, k10, 0}, 1},
      {"ESC + is skipped with its parameter on 9 pins", kE9, E("+", {40}) + "\nB", {1, 0, 180, k10, 0}, 1},
      {"ESC J n: n/216 once, the carriage stays", kE9, "A" + E("J", {20}) + "B", {1, k10, 100, k10, 0}},
      {"ESC J n: n/180 on 24 pins", kE24, "A" + E("J", {20}) + "B", {1, k10, 120, k10, 0}},
      {"ESC J leaves the line spacing", kE9, E("J", {20}) + "\nB", {1, 0, 280, k10, 0}},
      {"ESC j n: back n/216 on 9 pins", kE9, "\n\n" + E("j", {36}) + "B", {1, 0, 180, k10, 0}},
      {"ESC j past the top of the page warns", kE9, E("j", {36}) + "B", {1, 0, 0, k10, 0}, 1},
  };
  for (const Case& c : cases) Check(c);
}

// Page length, skip over perforation and the pages that line feeds fill.
TEST(Interpreter, PagesEndAtTheirLength) {
  // An 11-inch page is 11880 units, or 66 lines of 180. Reaching that position already belongs to
  // the next page, so 66 line feeds give page 2 at y = 0. What goes beyond carries over: twelve
  // feeds of 1000 units make 12000, which is y = 120 on page 2. ESC N 6 moves the break up by six
  // lines, to 10800, which the 60th line feed reaches. When ESC C 2 cuts the page to 360 units
  // with the carriage at 540, the next character goes to page 2 at 180.
  const Case cases[] = {
      {"66 lines fill an 11-inch page", kE9, Times(66, "\n") + "B", {2, 0, 0, k10, 0}},
      {"65 lines do not", kE9, Times(65, "\n") + "B", {1, 0, 65 * kLine, k10, 0}},
      {"the position runs on across the perforation", kE9, E("3", {200}) + Times(12, "\n") + "B",
       {2, 0, 12 * 1000 - 11880, k10, 0}},
      {"ESC C n: pages of n lines", kE9, E("C", {2}) + "\n\nB", {2, 0, 0, k10, 0}},
      {"ESC C n counts lines of the spacing in force", kE24, E("0") + E("C", {4}) + "\n\n\nB",
       {1, 0, 3 * 135, k10, 0}},
      {"ESC C 0 n: pages of n inches", kPP, E("C", {0, 1}) + Times(6, "\n") + "B", {2, 0, 0, k10, 0}},
      {"ESC C 0 0 warns and keeps the length", kE9, E("C", {0, 0}) + Times(6, "\n") + "B", {1, 0, 1080, k10, 0}, 1},
      {"ESC C 0 23 warns", kE9, E("C", {0, 23}) + "B", {1, 0, 0, k10, 0}, 1},
      {"ESC N n skips the last n lines", kE9, E("N", {6}) + Times(60, "\n") + "B", {2, 0, 0, k10, 0}},
      {"ESC N: the line before still prints", kE9, E("N", {6}) + Times(59, "\n") + "B", {1, 0, 59 * kLine, k10, 0}},
      {"ESC O cancels the skip", kE9, E("N", {6}) + E("O") + Times(60, "\n") + "B", {1, 0, 60 * kLine, k10, 0}},
      {"ESC C cancels the skip", kE9, E("N", {6}) + E("C", {66}) + Times(60, "\n") + "B", {1, 0, 60 * kLine, k10, 0}},
      {"ESC N 0 is no skip", kE9, E("N", {0}) + Times(60, "\n") + "B", {1, 0, 60 * kLine, k10, 0}},
      {"ESC N 0 ends a skip", kE24, E("N", {6}) + E("N", {0}) + Times(60, "\n") + "B", {1, 0, 60 * kLine, k10, 0}},
      {"ESC N as long as the page warns", kE9, E("C", {6}) + E("N", {6}) + "B", {1, 0, 0, k10, 0}, 1},
      {"FF after FF leaves a blank page", kE9, "A\f\fB", {3, 0, 0, k10, 0}},
      // A form feed goes on to the next top of form even at one: after a page of line feeds (as CUPS'
      // rastertoepson sends a page) it feeds a blank form, as printers' manuals say.
      {"FF at a top of form that line feeds reached feeds a blank page", kE9, "A" + Times(66, "\n") + "\fB",
       {3, 0, 0, k10, 0}},
      {"a page length above the carriage: it runs on into the next page", kE9, "\n\n\nA" + E("C", {2}) + "B",
       {2, k10, kLine, k10, 0}},
  };
  for (const Case& c : cases) Check(c);

  // The first form feed ends an 11-inch page. The next two end a 12-inch page holding B and a
  // blank one of the same length. The last ESC C and line feed touch a fourth page, which gets no
  // mark.
  PageModel m = Print(kE9, "A\f" + E("C", {0, 12}) + "B\f\f" + E("C", {0, 1}) + "\n");
  ASSERT_EQ(m.pages.size(), 3u);  // a last page with nothing printed on it is not a page
  // Each page keeps the length that held while it was being fed; the later ESC C does not reach
  // back to it.
  EXPECT_EQ(m.pages[0].length, 11 * 1080);
  EXPECT_EQ(m.pages[1].length, 12 * 1080);
  // The blank page in the middle of the job is kept because a form feed passed over it, unlike the
  // unmarked one at the end.
  EXPECT_TRUE(m.pages[2].Empty());
  // A feed across several pages leaves each of them the page length.
  PageModel fed = Print(kE9, E("C", {1}) + E("J", {255}) + "A");
  // ESC C 1 makes the page one line, 180 units, and ESC J 255 feeds 255 * 5 = 1275 units. That
  // crosses seven pages, 1260 units, and leaves A on the eighth at y = 15.
  ASSERT_EQ(fed.pages.size(), 8u);
  // Includes the seven pages that were crossed in one feed and hold no mark.
  for (const preview::Page& p : fed.pages) EXPECT_EQ(p.length, kLine);
  // A page is never shorter than its marks reach.
  EXPECT_EQ(Print(kE9, "\n\n\nA" + E("C", {2})).pages[0].length, 3 * kLine + 1);
  // A sits at 18000 units on a 22-inch page of 23760 when ESC @ restores the default length. The
  // default, 11880, would end above the letter, so the page is stretched to one unit past the
  // mark's position.
  EXPECT_EQ(Print(kE9, E("C", {0, 22}) + Times(100, "\n") + "A" + E("@")).pages[0].length, 100 * kLine + 1);
  // No bytes make no page at all, whereas the lone form feed checked next does feed one sheet.
  EXPECT_EQ(Print(kE9, "").pages.size(), 0u);
  EXPECT_EQ(Print(kE9, "\f").pages.size(), 1u);
  preview::Options a4{kE9, *preview::PaperByName("a4")};
  // A4 is 297 mm long: 297 / 25.4 * 1080 is 12628.3, held as a whole number of units. The options
  // carry the paper, so this is the one page length here that comes neither from a command nor
  // from the default paper of the other cases.
  EXPECT_EQ(preview::Interpret("A", a4).pages[0].length, 12628);
}

// The character tables: which byte prints which character, and which bytes are controls.
TEST(Interpreter, CharacterTablesAndInternationalSets) {
  // A glyph carries a code page 437 byte plus attributes, not the byte that was sent. In the
  // italic table, 193 is stored as 193 - 128 = 65, the letter A, with the italic attribute; after
  // ESC t 1 the same byte stays 193. National letters keep their code too: under ESC R 2 the glyph
  // is still '[' and only its printed form is Ä.
  struct TableCase {
    const char* name;
    Profile profile;
    std::string bytes;
    // Lists all the glyphs, so a byte that should act as a control but prints, or the reverse,
    // changes the length of the list.
    std::vector<uint8_t> chars;  // of the glyphs, in order
    uint16_t lastAttrs = 0;
    // Zero skips the comparison of the printed form, for rows where the stored code alone settles
    // the case.
    char32_t lastPrinted = 0;    // 0: as its CP437 character
  } cases[] = {
      {"italic table at power-on: 193 is an italic A", kE9, B({'x', 193}), {'x', 'A'}, attr::kItalic},
      {"128-159 are controls at power-on", kE9, B({'x', 130, 'y'}), {'x', 'y'}},
      {"ESC t 1: code page 437", kE24, E("t", {1}) + B({193, 205}), {193, 205}},
      {"ESC t 1 and ESC 6: 130 prints", kE9, E("t", {1}) + E("6") + B({130}), {130}, 0, U'é'},
      {"ESC 7: 130 is a control again", kE9, E("t", {1}) + E("6") + E("7") + B({130, 'z'}), {'z'}},
      {"ESC t 0 after ESC t 1", kE9, E("t", {1}) + E("t", {0}) + B({225}), {'a'}, attr::kItalic},
      {"Proprinter: code page 437, 128-159 controls", kPP, B({193, 130, 'z'}), {193, 'z'}},
      {"Proprinter ESC 6: set 2 prints 128-159 and 3-6", kPP, E("6") + B({130, 3}), {130, 3}, 0, U'♥'},
      {"Proprinter ESC 7: set 1 again", kPP, E("6") + E("7") + B({3, 130, 'z'}), {'z'}},
      {"Proprinter ESC \\: the next bytes as characters", kPP, E("\\", {3, 0}) + B({13, 10, 27}) + "A",
       {13, 10, 27, 'A'}},
      {"Proprinter ESC ^: one byte as a character", kPP, E("^", {12}) + "A", {12, 'A'}},
      {"ESC R 2: Germany", kE9, E("R", {2}) + "[", {'['}, 0, U'Ä'},
      {"ESC R 1: France", kE24, E("R", {1}) + "@", {'@'}, 0, U'à'},
      {"ESC R 3: UK", kE9, E("R", {3}) + "#", {'#'}, 0, U'£'},
      {"ESC R 0: USA again", kE9, E("R", {2}) + E("R", {0}) + "[", {'['}, 0, U'['},
      {"ESC R leaves the other letters", kE9, E("R", {2}) + "A", {'A'}, 0, U'A'},
      {"the italic table has the national letters too", kE9, E("R", {2}) + B({219}), {'['}, attr::kItalic, U'Ä'},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
    PageModel m = Print(c.profile, c.bytes);
    std::vector<uint8_t> chars;
    for (const preview::Page& p : m.pages)
      for (const Glyph& g : p.glyphs) chars.push_back(g.ch);
    // Compared before the assertions below, so a row that printed nothing still reports its
    // missing characters.
    EXPECT_EQ(chars, c.chars);
    // These two must stop the test: calling back() on an empty page list or glyph list would be
    // undefined behaviour.
    ASSERT_FALSE(m.pages.empty());
    ASSERT_FALSE(m.pages.back().glyphs.empty());
    const Glyph& last = m.pages.back().glyphs.back();
    EXPECT_EQ(last.attrs, c.lastAttrs);
    if (c.lastPrinted) {
      // Both sides are turned into plain integers, so a mismatch is reported as two code point
      // numbers.
      EXPECT_EQ(static_cast<uint32_t>(preview::PrintedChar(last)), static_cast<uint32_t>(c.lastPrinted));
    }
  }
  // A set that does not exist warns and keeps the one in force.
  PageModel m = Print(kE9, E("R", {2}) + E("R", {13}) + "[");
  // The glyph records the national set it was printed with. A value of 13 here would mean that the
  // rejected parameter had been stored after all, and 0 that it had reset the set.
  EXPECT_EQ(m.pages[0].glyphs[0].nation, 2);
  EXPECT_EQ(m.warnings.size(), 1u);
}

// Underline: one rule per run of underlined characters and spaces; tabs and position jumps leave gaps.
TEST(Interpreter, UnderlineRules) {
  using preview::Rule;
  // The expectation is the full list of rules on the page, in the order they were begun, so a run
  // split in two or two runs joined both fail.
  struct RuleCase {
    const char* name;
    Profile profile;
    std::string bytes;
    // Each rule is left edge, right edge and line position in 1/1080 inch. In the first row A
    // fills 0 to 108 before the underline starts, then B, the space and C extend one rule to 4 *
    // 108 = 432. A tab from 108 jumps to 8 * 108 = 864, where a second rule begins. ESC $ 12 is
    // 12/60 inch, 216 units, so that gap lies between 108 and 216.
    std::vector<Rule> rules;
  } cases[] = {
      {"characters and the spaces between", kE9, "A" + E("-", {1}) + "B C" + E("-", {0}) + "D", {{108, 432, 0}}},
      {"double width", kE24, E("W", {1}) + E("-", {1}) + "AB", {{0, 432, 0}}},
      {"extra spacing is underlined", kE9, E(" ", {12}) + E("-", {1}) + "AB", {{0, 432, 0}}},
      {"a tab leaves a gap", kE9, E("-", {1}) + "A\tB", {{0, 108, 0}, {864, 972, 0}}},
      {"ESC $ leaves a gap", kE9, E("-", {1}) + "A" + E("$", {12, 0}) + "B", {{0, 108, 0}, {216, 324, 0}}},
      {"a new line starts a new rule", kPP, E("-", {1}) + "A\r\nB", {{0, 108, 0}, {0, 108, 180}}},
      {"overprinting after CR is a rule of its own", kE9, E("-", {1}) + "AB\rA", {{0, 216, 0}, {0, 108, 0}}},
      {"CAN drops the line's rules", kE9, E("-", {1}) + "AB" + B({24}) + "C", {{0, 108, 0}}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
    PageModel m = Print(c.profile, c.bytes);
    // The rules of the first page are read next, so a stream that made no page has to end the test
    // here.
    ASSERT_EQ(m.pages.size(), 1u);
    EXPECT_EQ(m.pages[0].underlines, c.rules);
  }
}

// Bit images: dots at their true density from the print position, the carriage moved past them.
TEST(Interpreter, BitImagesAtTheirDensity) {
  // Each row draws a tiny image with just two dots, the top pin of its first column and the bottom
  // pin of its last. That is enough to detect a wrong number of bytes per column, a reversed bit
  // order or columns and rows swapped.
  struct ImageCase {
    const char* name;
    Profile profile;
    std::string bytes;
    // pinPitch is in 1/1080 inch: 15 is 1/72 inch, 18 is 1/60, 6 is 1/180 and 3 is 1/360. The dots
    // across and down have separate densities, so dpi does not determine it.
    int32_t dpi, pins, pinPitch, columns;
    // Equals columns * 1080 / dpi, the width the image occupies: 2 columns at 60 dpi move the
    // carriage 36 units, 2 at 240 dpi 9 units, and 1 at 360 dpi 3 units.
    int32_t nextX;  // of the character after the image
  } cases[] = {
      {"ESC K: 60 dpi", kE9, E("K", {2, 0, 0x80, 0x01}) + "A", 60, 8, 15, 2, 36},
      {"ESC L: 120 dpi", kE9, E("L", {2, 0, 0x80, 0x01}) + "A", 120, 8, 15, 2, 18},
      {"ESC Y: 120 dpi", kPP, E("Y", {2, 0, 0x80, 0x01}) + "A", 120, 8, 15, 2, 18},
      {"ESC Z: 240 dpi", kE9, E("Z", {2, 0, 0x80, 0x01}) + "A", 240, 8, 15, 2, 9},
      {"ESC K on 24 pins: 8 dots 1/60 inch apart", kE24, E("K", {2, 0, 0x80, 0x01}) + "A", 60, 8, 18, 2, 36},
      {"ESC * 1: 120 dpi", kE9, E("*", {1, 2, 0, 0x80, 0x01}) + "A", 120, 8, 15, 2, 18},
      {"ESC * 6: 90 dpi", kE9, E("*", {6, 2, 0, 0x80, 0x01}) + "A", 90, 8, 15, 2, 24},
      {"ESC * 39: 24 dots at 180 dpi", kE24, E("*", {39, 2, 0, 0x80, 0, 0, 0, 0, 0x01}) + "A", 180, 24, 6, 2, 12},
      {"ESC * 40: 24 dots at 360 dpi", kE24, E("*", {40, 1, 0, 0x80, 0, 0x01}) + "A", 360, 24, 6, 1, 3},
      {"ESC * 71: 48 dots at 180 dpi", kE24, E("*", {71, 1, 0, 0x80, 0, 0, 0, 0, 0x01}) + "A", 180, 48, 3, 1, 6},
      {"ESC * 72: 48 dots at 360 dpi", kE24,
       E("*", {72, 2, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}) + "A", 360, 48, 3, 2, 6},
      {"ESC * 73: 48 dots at 360 dpi", kE24, E("*", {73, 1, 0, 0x80, 0, 0, 0, 0, 0x01}) + "A", 360, 48, 3, 1, 3},
      {"Proprinter ESC * 3: 240 dpi", kPP, E("*", {3, 2, 0, 0x80, 0x01}) + "A", 240, 8, 15, 2, 9},
      {"Proprinter ESC * 0: 60 dpi", kPP, E("*", {0, 2, 0, 0x80, 0x01}) + "A", 60, 8, 15, 2, 36},
      {"ESC ^ 0: 9 dots at 60 dpi", kE9, E("^", {0, 2, 0, 0x80, 0, 0x00, 0x80}) + "A", 60, 9, 15, 2, 36},
      {"ESC ? K 3 makes ESC K 240 dpi", kE9, E("?", {'K', 3}) + E("K", {2, 0, 0x80, 0x01}) + "A", 240, 8, 15, 2, 9},
      {"ESC ? L 39 on 24 pins: 3 bytes a column", kE24,
       E("?", {'L', 39}) + E("L", {1, 0, 0x80, 0, 0x01}) + "A", 180, 24, 6, 1, 6},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
    PageModel m = Print(c.profile, c.bytes);
    ASSERT_EQ(m.pages.size(), 1u);
    // Most rows are also a check that the printer has the density, since a missing one would warn
    // and leave no image.
    EXPECT_TRUE(m.warnings.empty()) << Warnings(m);
    ASSERT_EQ(m.pages[0].images.size(), 1u);
    // A reference into the model, valid while m lives; the size check before it guarantees that
    // the element exists.
    const preview::BitImage& im = m.pages[0].images[0];
    EXPECT_EQ(im.dpi, c.dpi);
    EXPECT_EQ(im.pins, c.pins);
    EXPECT_EQ(im.pinPitch, c.pinPitch);
    EXPECT_EQ(im.columns, c.columns);
    // The top pin of the first column, the bottom pin of the last, nothing between.
    EXPECT_TRUE(im.Dot(0, 0));
    // The top pin is the highest bit of a column's first byte, so 0x80 must not spill into the pin
    // below.
    EXPECT_FALSE(im.Dot(0, 1));
    // The last pin is the lowest bit of the last byte, or for 9 pins the highest bit of the second
    // byte, which is why that row ends in 0x80. The pin above it has to stay clear. With one
    // column, both dots are in that column.
    EXPECT_FALSE(im.Dot(c.columns - 1, c.pins - 2));
    EXPECT_TRUE(im.Dot(c.columns - 1, c.pins - 1));
    // The image starts at y = 0, so the lowest pin lies pins - 1 steps down: 7 * 15 = 105 units
    // for 8 pins, 47 * 3 = 141 for 48 pins.
    EXPECT_EQ(im.DotY(c.pins - 1), (c.pins - 1) * c.pinPitch);
    // Exactly one glyph means that the image took all of its data bytes and left the A alone.
    ASSERT_EQ(m.pages[0].glyphs.size(), 1u);
    EXPECT_EQ(m.pages[0].glyphs[0].x, c.nextX);
  }

  // 240 dpi columns fall between whole units; an image past the right margin loses the columns beyond it.
  PageModel m = Print(kE9, "A" + E("Z", {3, 0, 1, 1, 1}));
  // One column at 240 dpi is 1080 / 240 = 4.5 units, so dot positions are floating point while
  // glyph positions are whole numbers. The image starts after A, at 108.
  EXPECT_DOUBLE_EQ(m.pages[0].images[0].DotX(1), 108 + 4.5);
  // 79 spaces bring the carriage to 8532, which leaves 108 units before the margin at 8640. A
  // column at 60 dpi takes 18 units, so 6 of the 20 fit, and all of the lost ones hold ink.
  PageModel wide = Print(kE9, Times(79, " ") + E("K", {20, 0}) + Times(20, "\xff"));
  ASSERT_EQ(wide.pages[0].images.size(), 1u);
  EXPECT_EQ(wide.pages[0].images[0].columns, 6);  // 1/10 inch holds 6 columns at 60 dpi
  // The 14 lost columns are reported together, not one by one.
  EXPECT_EQ(wide.warnings.size(), 1u);
  // Bands as wide as the paper: blank columns past the margin are no loss, lost dots are said once.
  std::string band = E("K", {0xfe, 0x01}) + Times(480, "\x01") + std::string(30, '\0') + "\r\n";
  // The count {0xfe, 0x01} is 254 + 256 = 510 columns. 480 of them fill the 8-inch line at 60 dpi,
  // and the other 30 are zero bytes that would print nothing. Warning about them would flag each
  // driver that sends bands as wide as the sheet.
  EXPECT_TRUE(Print(kE9, Times(3, band)).warnings.empty());
  // The same band with ink in all 510 columns, so now 30 columns of dots really are lost.
  band = E("K", {0xfe, 0x01}) + Times(510, "\x01") + "\r\n";
  PageModel lost = Print(kE9, Times(3, band));
  // Cropping applies to each band separately: all three are kept, and losing the edge does not
  // drop the image.
  EXPECT_EQ(lost.pages[0].images.size(), 3u);
  EXPECT_EQ(lost.pages[0].images[0].columns, 480);
  // Three bands lose dots but share a single warning, so a page made of such bands does not flood
  // the list.
  EXPECT_EQ(lost.warnings.size(), 1u);
}

// Every ESC * density takes its columns' bytes, known to the printer or not: none of them is printed as text.
TEST(Interpreter, EveryImageDensityTakesItsBytes) {
  // A density the printer lacks must still be measured, because its data follows the command
  // anyway. Taking 1 byte a column for density 39 on 9 pins, where 3 are sent, would leave 6 of
  // the 9 data bytes to print as text.
  struct LengthCase {
    Profile profile;
    int mode;
    // In this table densities below 32 take 1 byte a column, those from 32 to 41 take 3, and those
    // from 64 up take 6, whichever printer is asked.
    int bytesPerColumn;
    size_t warnings;  // one for a density the printer lacks
  } cases[] = {
      {kE9, 0, 1, 0},  {kE9, 3, 1, 0},   {kE9, 7, 1, 0},   {kE9, 9, 1, 1},    {kE9, 39, 3, 1},  {kE9, 72, 6, 1},
      {kE24, 0, 1, 0}, {kE24, 5, 1, 1},  {kE24, 32, 3, 0}, {kE24, 35, 3, 1},  {kE24, 40, 3, 0}, {kE24, 41, 3, 0}, {kE24, 71, 6, 0},
      {kE24, 72, 6, 0}, {kE24, 73, 6, 0}, {kE24, 64, 6, 1}, {kE24, 200, 6, 1}, {kPP, 1, 1, 0},   {kPP, 3, 1, 0},
      {kPP, 7, 1, 0},  {kPP, 33, 3, 1},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE("density " + std::to_string(c.mode) + " on profile " + std::to_string(static_cast<int>(c.profile)));
    const int columns = 3;
    // The filler is a printable letter on purpose: taking too few bytes leaves an X among the
    // glyphs, and taking too many swallows the A. Density 39 sends 3 * 3 = 9 letters, density 72
    // sends 3 * 6 = 18.
    std::string stream = E("*", {c.mode, columns, 0}) + Times(columns * c.bytesPerColumn, "X") + "A";
    PageModel m = Print(c.profile, stream);
    ASSERT_EQ(m.pages.size(), 1u);
    ASSERT_EQ(m.pages[0].glyphs.size(), 1u);
    EXPECT_EQ(m.pages[0].glyphs[0].ch, 'A');
    // A known density gives one image and no warning, a missing one no image and one warning. The
    // subtraction is unsigned, so the warnings column may only hold 0 or 1.
    EXPECT_EQ(m.pages[0].images.size(), 1u - c.warnings);
    EXPECT_EQ(m.warnings.size(), c.warnings) << Warnings(m);
  }
}

// A driver sends its density with every band: each density the printer lacks is warned of once.
TEST(Interpreter, EachMissingDensityIsWarnedOfOnce) {
  // Three bands ask for density 35, 2 columns of 3 bytes each, then one asks for density 5, 2
  // columns of 1 byte. Four commands fail, but they name just two densities.
  std::string stream;
  for (int band = 0; band < 3; ++band) stream += E("*", {35, 2, 0}) + Times(6, "X") + "\r\n";
  stream += E("*", {5, 2, 0}) + "XX" + "A";
  PageModel m = Print(kE24, stream);
  // An assertion, because the next lines index both warnings.
  ASSERT_EQ(m.warnings.size(), 2u) << Warnings(m);
  // Warnings stay in stream order, so the density met first comes first. The second one shows that
  // the suppression is per density and not one flag for all of them.
  EXPECT_NE(m.warnings[0].text.find("density 35"), std::string::npos) << Warnings(m);
  EXPECT_NE(m.warnings[1].text.find("density 5"), std::string::npos) << Warnings(m);
  ASSERT_EQ(m.pages.size(), 1u);
  EXPECT_TRUE(m.pages[0].images.empty());
  // The single glyph is the closing A: the repeated bands that no longer warn still have their
  // data skipped.
  ASSERT_EQ(m.pages[0].glyphs.size(), 1u);
}

// Bad input never stops the interpreter: an unknown command is skipped by its parameter count, and the
// warning gives the offset of its first byte.
TEST(Interpreter, WarningsGiveTheOffsetAndTheRestIsRead) {
  // A row checks three things at once: where the first warning points, what it says, and which
  // characters came out. The last one proves that skipping a command neither ate the text after it
  // nor printed its parameters.
  struct WarningCase {
    const char* name;
    Profile profile;
    std::string bytes;
    // Counted from 0, at the ESC or FS, not at the parameter that was wrong. In the row of the too
    // wide character, ESC Q 1 and ESC W 1 take 3 bytes each, so the A that does not fit is at 6.
    size_t offset;
    std::string text;  // part of the warning
    // All characters of all pages. It is empty for the too wide character: one column is 108
    // units, a double-width letter needs 216, and wrapping to a new line could not make room for
    // it.
    std::string printed;
  } cases[] = {
      {"an unknown command", kE9, "A" + E("~") + "B", 1, "unknown command ESC ~ (27 126)", "AB"},
      {"a Proprinter lacks ESC l", kPP, "AB" + E("l", {5}) + "C", 2, "unknown command ESC l", "ABC"},
      {"a 24-pin command on 9 pins", kE9, E("+", {40}) + "A", 0, "ESC + is a command of 24-pin printers", "A"},
      {"a 9-pin command on 24 pins", kE24, "A" + E("^", {0, 1, 0, 255, 255}) + "B", 1,
       "ESC ^ is a command of 9-pin printers", "AB"},
      {"a value out of range", kE9, "AB" + E("-", {7}) + "C", 2, "ESC - 7: expects 0 or 1", "ABC"},
      {"an unknown bit-image density", kE9, E("*", {9, 2, 0, 1, 2}) + "A", 0, "no bit-image density 9", "A"},
      {"an unknown FS command", kE24, "A" + B({28, 'Z'}) + "B", 1, "unknown command FS Z (28 90)", "AB"},
      {"tab stops not ascending", kE9, E("D", {9, 4}) + "A", 0, "stop 4 is not after the one before", "A"},
      {"a command the preview does not show", kE24, E("(", {'-', 3, 0, 1, 1, 1}) + "A", 0, "is not shown", "A"},
      {"the stream ends after ESC", kE9, "AB\x1b", 2, "the stream ends after ESC", "AB"},
      {"the stream ends inside a parameter", kE9, "AB" + E("3"), 2, "the stream ends inside ESC 3", "AB"},
      {"the stream ends inside bit-image data", kE9, "AB" + E("K", {100, 0, 1, 2, 3}), 2,
       "the stream ends inside ESC K", "AB"},
      {"the stream ends inside a tab list", kE9, "A" + E("D", {5, 9}), 1, "the stream ends inside ESC D", "A"},
      {"the stream ends inside ESC C 0", kPP, "A" + E("C", {0}), 1, "the stream ends inside ESC C", "A"},
      {"a character wider than the margins", kE9, E("Q", {1}) + E("W", {1}) + "AB", 6, "wider than the space", ""},
      {"ESC R takes no parameter on the Proprinter", kPP, "A" + E("R") + B({2}) + "B", 3, "control code 2", "AB"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
    PageModel m = Print(c.profile, c.bytes);
    // Guards the index below. Further warnings are allowed; just the first one is compared.
    ASSERT_FALSE(m.warnings.empty());
    EXPECT_EQ(m.warnings[0].offset, c.offset);
    EXPECT_NE(m.warnings[0].text.find(c.text), std::string::npos) << m.warnings[0].text;
    std::string printed;
    for (const preview::Page& p : m.pages)
      for (const Glyph& g : p.glyphs) printed.push_back(static_cast<char>(g.ch));
    EXPECT_EQ(printed, c.printed);
  }
}

// Cut anywhere, a stream ends cleanly: what it printed is what the whole stream prints up to the cut.
TEST(Interpreter, EveryPrefixOfAStreamEndsCleanly) {
  // A mix that gives the cut many places to fall: between ESC and its letter, inside one-byte and
  // two-byte parameters, in a tab list before its closing 0, within image data, and between CR and
  // LF.
  const std::string stream = E("@") + E("t", {1}) + E("6") + "\r\n" + E("l", {4}) + "Dear " + E("E") + "bold" +
                             E("F") + " " + E("-", {1}) + "under" + E("-", {0}) + E("D", {12, 20, 0}) + "\tx" +
                             E("K", {3, 0, 1, 2, 3}) + E("3", {30}) + "\r\n" + E("C", {0, 11}) + E("$", {10, 0}) +
                             E("p", {1}) + "prop" + E("*", {1, 2, 0, 9, 9}) + "\x82\f" + E("R", {2}) + "[]";
  // The same bytes go to all three printers even though they do not share all commands. Unknown
  // ones only add warnings and change what is printed, and the prefix rule has to hold for that
  // output too.
  for (Profile profile : {kE9, kE24, kPP}) {
    PageModel whole = Print(profile, stream);
    std::vector<Glyph> all;
    // The glyphs are joined across pages, so the comparison does not depend on how many pages a
    // shortened stream has.
    for (const preview::Page& p : whole.pages) all.insert(all.end(), p.glyphs.begin(), p.glyphs.end());
    // Runs from the empty stream to the complete one, both included; the last round compares the
    // stream with itself.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      PageModel part = Print(profile, std::string_view(stream).substr(0, cut));
      std::vector<Glyph> printed;
      for (const preview::Page& p : part.pages) printed.insert(printed.end(), p.glyphs.begin(), p.glyphs.end());
      // Has to be an assertion: the std::equal below takes no end for its second range and would
      // read past all if the cut stream had printed more than the whole one.
      ASSERT_LE(printed.size(), all.size());
      EXPECT_TRUE(std::equal(printed.begin(), printed.end(), all.begin()));
      // A warning may point only at a byte that was given, also when it reports that the stream
      // ends inside a command. For the empty stream no offset can satisfy this, so it must not
      // warn at all.
      for (const preview::Warning& w : part.warnings) EXPECT_LT(w.offset, cut);
    }
  }
}

// More pages than are kept: the rest is still read, and one warning says so.
TEST(Interpreter, PagesPastTheLimitAreNotKept) {
  // Ten pages more than are kept, then an unknown command as a marker at the very end, to show
  // that reading goes on after the limit.
  std::string stream = Times(static_cast<int>(preview::kMaxPages) + 10, "A\f") + E("~");
  PageModel m = Print(kE9, stream);
  EXPECT_EQ(m.pages.size(), preview::kMaxPages);
  // One warning covers all ten dropped pages; the other belongs to the marker.
  ASSERT_EQ(m.warnings.size(), 2u);
  EXPECT_NE(m.warnings[0].text.find("not kept"), std::string::npos);
  // The marker is two bytes, ESC and ~, so it starts at size - 2. The exact offset shows that
  // bytes are still counted while pages are being dropped.
  EXPECT_EQ(m.warnings[1].offset, stream.size() - 2);
}

}  // namespace
}  // namespace preview_test
