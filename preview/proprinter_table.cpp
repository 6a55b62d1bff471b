// The commands of IBM Proprinter-compatible printers.
#include <iterator>

#include "preview/handlers.h"

namespace preview {
namespace {

using S = Shape;

// One row for each command: its code byte, the shape of its parameters, a number that goes with
// the shape, the handler, and a text. The text is set for NotShown and NotShownWarned rows and is
// nullptr in the others. Rows run in ascending order of the code byte, and no byte occurs twice.
// K, L, Y and Z share the handler Image, so the code in the row is what tells them apart. There is
// a row for Elite but none for Pica: PrintMode with bit 8 clear sets the pitch back to 10.
constexpr Command kCommands[] = {
    {14, S::kFixed, 0, LineDoubleWidth, nullptr},
    {15, S::kFixed, 0, Condensed, nullptr},
    {'*', S::kImageStar, 0, ImageStar, nullptr},
    {'-', S::kFixed, 1, Underline, nullptr},
    {'0', S::kFixed, 0, EighthInch, nullptr},
    {'1', S::kFixed, 0, SevenSeventySecond, nullptr},
    {'2', S::kFixed, 0, StoredSpacing, nullptr},
    {'3', S::kFixed, 1, SpacingFeedUnits, nullptr},
    {'4', S::kFixed, 0, NotShown, "top of form set at this line"},
    {'5', S::kFixed, 1, AutoLineFeed, nullptr},
    {'6', S::kFixed, 0, UpperAsCharacters, nullptr},
    {'7', S::kFixed, 0, UpperAsControls, nullptr},
    {'8', S::kFixed, 0, NotShown, "paper-out detector off"},
    {'9', S::kFixed, 0, NotShown, "paper-out detector on"},
    {':', S::kFixed, 0, Elite, nullptr},
    {'<', S::kFixed, 0, NotShown, "unidirectional printing for one line"},
    {'=', S::kCounted, 0, NotShownWarned, "downloading characters"},
    {'@', S::kFixed, 0, Reset, nullptr},
    {'A', S::kFixed, 1, StoreSpacingA, nullptr},
    {'B', S::kList, 64, VerticalTabStops, nullptr},
    {'C', S::kPageLength, 0, PageLength, nullptr},
    {'D', S::kList, 28, TabStops, nullptr},
    {'E', S::kFixed, 0, BoldOn, nullptr},
    {'F', S::kFixed, 0, BoldOff, nullptr},
    {'G', S::kFixed, 0, DoubleStrikeOn, nullptr},
    {'H', S::kFixed, 0, DoubleStrikeOff, nullptr},
    {'I', S::kFixed, 1, PrintMode, nullptr},
    {'J', S::kFixed, 1, FeedOnce, nullptr},
    {'K', S::kImage, 0, Image, nullptr},
    {'L', S::kImage, 0, Image, nullptr},
    {'N', S::kFixed, 1, SkipPerforation, nullptr},
    {'O', S::kFixed, 0, CancelSkip, nullptr},
    {'P', S::kFixed, 1, ProprinterProportional, nullptr},
    {'Q', S::kFixed, 1, NotShown, "deselecting the printer"},
    {'R', S::kFixed, 0, DefaultTabs, nullptr},
    {'S', S::kFixed, 1, Script, nullptr},
    {'T', S::kFixed, 0, ScriptOff, nullptr},
    {'U', S::kFixed, 1, NotShown, "unidirectional printing"},
    {'W', S::kFixed, 1, DoubleWidth, nullptr},
    {'X', S::kFixed, 2, Margins, nullptr},
    {'Y', S::kImage, 0, Image, nullptr},
    {'Z', S::kImage, 0, Image, nullptr},
    {'[', S::kExtended, 0, NotShownWarned, "an extended command"},
    {'\\', S::kCounted, 0, RawCharacters, nullptr},
    {'^', S::kFixed, 1, OneRawCharacter, nullptr},
    {'_', S::kFixed, 1, NotShownWarned, "overline"},
    {'j', S::kFixed, 0, NotShown, "stopping the printer"},
};

// The count comes from the array itself, so a new row needs no other change here.
constexpr CommandSet kSet = {kCommands, std::size(kCommands)};

}  // namespace

// The reference is to a constant that lives as long as the program, so callers may keep it.
const CommandSet& ProprinterCommands() { return kSet; }

}  // namespace preview
