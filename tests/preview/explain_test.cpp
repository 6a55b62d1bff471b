// The explanation: one command a line with its offset, its bytes in decimal and what it does.
#include "preview/explain.h"

#include <gtest/gtest.h>

#include "tests/preview/stream.h"

namespace preview_test {
namespace {

// Interprets the whole stream in one call, which fills the listing, then formats it. The same
// bytes and profile go to both steps, because the formatter is handed the stream and the printer's
// traits again beside the listing and the model.
std::string Explain(preview::Profile profile, const std::string& bytes) {
  preview::Listing listing;
  preview::PageModel m = preview::Interpret(bytes, {profile, preview::kFanfold}, listing);
  return preview::FormatListing(bytes, listing, m, preview::Traits(profile));
}

TEST(Explain, ListsEveryCommandTextAndWarningInStreamOrder) {
  // Offsets in the expected text follow from these lengths: ESC @ takes 2 bytes, ESC t 1 takes 3
  // and ESC 6 takes 2, so the first CR is at 7. ESC K's 3, 0 is a low-byte-first count of 3
  // columns, so the command is 4 + 3 = 7 bytes, from 31 up to 38. The closing ESC 3 has no
  // parameter on purpose.
  std::string bytes = E("@") + E("t", {1}) + E("6") + "\r\n\r\n    Dear " + E("E") + "bold" + E("F") + ".\r\n" +
                      E("K", {3, 0, 1, 2, 3}) + E("~") + "\f" + E("3");
  // The full text is compared, so column padding and wording count too. A text's position is that
  // of its first visible character: four blanks at 10 cpi put "Dear" at 0.40 inch, and two feeds
  // of 1/6 inch put it 0.33 inch down.
  EXPECT_EQ(Explain(kE9, bytes),
            "Printer: Epson 9-pin (ESC/P, FX class)\n"
            "  offset  bytes                 command  meaning\n"
            "       0  27 64                 ESC @    reset: 10 cpi, 1/6 inch line spacing, margins, tabs and page "
            "length as at power-on, every effect off\n"
            "       2  27 116 1              ESC t    character table: PC code page 437 graphics\n"
            "       5  27 54                 ESC 6    print bytes 128-159 as characters\n"
            "       7  13                    CR       carriage return\n"
            "       8  10                    LF       line feed 1/6 inch\n"
            "       9  13                    CR       carriage return\n"
            "      10  10                    LF       line feed 1/6 inch\n"
            "      11  \"    Dear \"                    text: page 1, 0.40 in across, 0.33 in down\n"
            "      20  27 69                 ESC E    bold on\n"
            "      22  \"bold\"                         text: page 1, 0.90 in across, 0.33 in down\n"
            "      26  27 70                 ESC F    bold off\n"
            "      28  \".\"                            text: page 1, 1.30 in across, 0.33 in down\n"
            "      29  13                    CR       carriage return\n"
            "      30  10                    LF       line feed 1/6 inch\n"
            "      31  27 75 3 0 +3 data     ESC K    bit image: 3 columns of 8 dots at 60 dots per inch\n"
            "      38  27 126                ESC ~    unknown command: skipped\n"
            "      38  warning: unknown command ESC ~ (27 126); skipped\n"
            "      40  12                    FF       form feed: page 1 ends\n"
            "      41  27 51                 ESC 3    cut short: the stream ends inside the command\n"
            "      41  warning: the stream ends inside ESC 3\n"
            "43 bytes, 1 page, 2 warnings\n");
}

// The stream read in pieces, cut anywhere (inside a command, its data or a run of text), and its finished
// pages taken as they come (as tarvex-preview draws them), lists and prints as the whole does: page numbers
// included.
TEST(Explain, AStreamInPiecesListsAsTheWhole) {
  // Each kind of command gives the cuts something different to split: ESC * 39 with 2 columns of 3
  // bytes, a command led by byte 28 instead of ESC, a tab list ended by 0, and a last command
  // without its parameter. Text after each form feed makes page numbers 2 and 3 appear in the
  // listing.
  const std::string stream = E("@") + "Dear " + E("E") + "bold" + E("F") + "\r\n" + E("*", {39, 2, 0, 1, 2, 3, 4, 5, 6}) +
                             B({28, '3', 30}) + E("~") + "\x01x\f" + E("D", {5, 9, 0}) + "\tend\f" + "last" + E("3");
  const std::string whole = Explain(kE24, stream);
  // The cuts must ascend and stay within the stream, since cut - from is unsigned and would wrap.
  auto pieces = [&](const std::vector<size_t>& cuts) {
    preview::Listing listing;
    preview::Interpreter interpreter({kE24, preview::kFanfold}, &listing);
    size_t from = 0;
    for (size_t cut : cuts) {
      interpreter.Feed(std::string_view(stream).substr(from, cut - from));
      // The returned pages are dropped, so the listing has to number later pages correctly without
      // them.
      interpreter.TakeFinishedPages();
      from = cut;
    }
    // This piece is empty when the last cut is the stream's end. Only Finish can tell that ESC 3
    // was cut short, as more bytes might still have come before it.
    interpreter.Feed(std::string_view(stream).substr(from));
    preview::PageModel m = interpreter.Finish();
    return preview::FormatListing(stream, listing, m, preview::Traits(kE24));
  };
  // Cuts at 0 and at the full size also try an empty first or last piece.
  for (size_t cut = 0; cut <= stream.size(); ++cut) EXPECT_EQ(pieces({cut}), whole) << "cut at " << cut;
  std::vector<size_t> everyByte;
  // Starting at 1 and stopping before the size makes every piece exactly one byte.
  for (size_t cut = 1; cut < stream.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(pieces(everyByte), whole);
}

// The meaning is given in the printer's own units, as the user wrote the parameter.
TEST(Explain, MeaningsInEachPrintersUnits) {
  struct Case {
    preview::Profile profile;
    std::string bytes;
    std::string line;  // a part of the listing
  } cases[] = {
      {kE9, E("3", {36}), "27 51 36              ESC 3    line spacing 36/216 inch (1/6 inch)"},
      {kE24, E("3", {36}), "line spacing 36/180 inch (1/5 inch)"},
      {kE24, E("A", {10}), "line spacing 10/60 inch (1/6 inch)"},
      {kPP, E("A", {12}) + E("2"), "store a line spacing of 12/72 inch for ESC 2 (1/6 inch)"},
      {kPP, E("A", {12}) + E("2"), "line spacing 1/6 inch, as ESC A stored it"},
      {kE9, E("J", {18}), "feed the paper 18/216 inch once"},
      {kE9, E("C", {66}), "page length 66 lines of 1/6 inch (11 inches)"},
      {kE9, E("C", {0, 12}), "27 67 0 12            ESC C    page length 12 inches"},
      {kE9, E("R", {2}), "international character set: Germany"},
      {kE9, B({15}), "15                    SI       condensed on: 17.14 cpi"},
      {kE9, E("M") + B({15}), "condensed on: 20 cpi"},
      {kPP, B({18}), "DC2      10 cpi: condensed and elite off"},
      {kE9, E("D", {8, 16, 0}), "27 68 8 16 0          ESC D    tab stops at columns 8, 16 of 10 cpi"},
      {kE9, E("-", {1}), "underline on"},
      {kE9, B({0x8d}), "141                   CR       byte 141 as CR: carriage return"},
      {kE9, E("U", {1}), "unidirectional printing (no effect on the preview)"},
  };
  for (const Case& c : cases) {
    std::string listing = Explain(c.profile, c.bytes);
    // A substring search lets a row check one command of several, as the two rows with ESC A and
    // ESC 2 do.
    EXPECT_NE(listing.find(c.line), std::string::npos) << Shown(c.bytes) << "\n" << listing;
  }
}

}  // namespace
}  // namespace preview_test
