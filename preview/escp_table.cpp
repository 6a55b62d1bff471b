// The ESC/P commands of Epson 9-pin (FX class) and 24-pin (LQ class) printers.
#include <iterator>

#include "preview/handlers.h"

namespace preview {
namespace {

using S = Shape;
// Marks rows for one class. On the other class, Find still returns such a row when no better one
// exists, which gives the length needed to step over the command.
constexpr Pins k9 = Pins::kNine;
constexpr Pins k24 = Pins::kTwentyFour;

// What `count` means depends on the shape: the exact number of parameter bytes for kFixed, the
// most values for kList and kChannelList, and nothing for the others, whose 0 is a filler. It must
// be right even for commands that are not shown, since a count too small would leave parameter
// bytes to be read as text. ESC $ has 2, so after ESC $ 44 1 the next byte is ordinary input
// again. A row ending in nullptr has a handler that does its own reporting. Rows may stand in any
// order, but two with one code, like those of ESC &, need different pins.
constexpr Command kCommands[] = {
    {14, S::kFixed, 0, LineDoubleWidth, nullptr},
    {15, S::kFixed, 0, Condensed, nullptr},
    {25, S::kFixed, 1, NotShown, "cut-sheet feeder control"},
    {' ', S::kFixed, 1, ExtraSpacing, nullptr},
    {'!', S::kFixed, 1, MasterSelect, nullptr},
    {'#', S::kFixed, 0, NotShown, "eighth bit as sent"},
    {'$', S::kFixed, 2, AbsolutePosition, nullptr},
    {'%', S::kFixed, 1, NotShownWarned, "choosing the user-defined characters"},
    {'&', S::kUserChars9, 0, NotShownWarned, "defining characters", k9},
    {'&', S::kUserChars24, 0, NotShownWarned, "defining characters", k24},
    {'(', S::kExtended, 0, NotShownWarned, "an extended command", k24},
    {'*', S::kImageStar, 0, ImageStar, nullptr},
    {'+', S::kFixed, 1, SpacingPlus, nullptr, k24},
    {'-', S::kFixed, 1, Underline, nullptr},
    {'/', S::kFixed, 1, NotShown, "choosing a vertical tab channel"},
    {'0', S::kFixed, 0, EighthInch, nullptr},
    {'1', S::kFixed, 0, SevenSeventySecond, nullptr, k9},
    {'2', S::kFixed, 0, SixthInch, nullptr},
    {'3', S::kFixed, 1, SpacingFeedUnits, nullptr},
    {'4', S::kFixed, 0, ItalicOn, nullptr},
    {'5', S::kFixed, 0, ItalicOff, nullptr},
    {'6', S::kFixed, 0, UpperAsCharacters, nullptr},
    {'7', S::kFixed, 0, UpperAsControls, nullptr},
    {'8', S::kFixed, 0, NotShown, "paper-out detector off"},
    {'9', S::kFixed, 0, NotShown, "paper-out detector on"},
    {':', S::kFixed, 3, NotShown, "copying the built-in characters for redefinition"},
    {'<', S::kFixed, 0, NotShown, "unidirectional printing for one line"},
    {'=', S::kFixed, 0, NotShown, "eighth bit cleared"},
    {'>', S::kFixed, 0, NotShown, "eighth bit set"},
    {'?', S::kFixed, 2, ReassignImage, nullptr},
    {'@', S::kFixed, 0, Reset, nullptr},
    {'A', S::kFixed, 1, SpacingA, nullptr},
    {'B', S::kList, 16, VerticalTabStops, nullptr},
    {'C', S::kPageLength, 0, PageLength, nullptr},
    {'D', S::kList, 32, TabStops, nullptr},
    {'E', S::kFixed, 0, BoldOn, nullptr},
    {'F', S::kFixed, 0, BoldOff, nullptr},
    {'G', S::kFixed, 0, DoubleStrikeOn, nullptr},
    {'H', S::kFixed, 0, DoubleStrikeOff, nullptr},
    {'I', S::kFixed, 1, NotShown, "printing of control codes as characters", k9},
    {'J', S::kFixed, 1, FeedOnce, nullptr},
    {'K', S::kImage, 0, Image, nullptr},
    {'L', S::kImage, 0, Image, nullptr},
    {'M', S::kFixed, 0, Elite, nullptr},
    {'N', S::kFixed, 1, SkipPerforation, nullptr},
    {'O', S::kFixed, 0, CancelSkip, nullptr},
    {'P', S::kFixed, 0, Pica, nullptr},
    {'Q', S::kFixed, 1, RightMargin, nullptr},
    {'R', S::kFixed, 1, International, nullptr},
    {'S', S::kFixed, 1, Script, nullptr},
    {'T', S::kFixed, 0, ScriptOff, nullptr},
    {'U', S::kFixed, 1, NotShown, "unidirectional printing"},
    {'W', S::kFixed, 1, DoubleWidth, nullptr},
    {'X', S::kFixed, 3, NotShownWarned, "choosing a scalable font", k24},
    {'Y', S::kImage, 0, Image, nullptr},
    {'Z', S::kImage, 0, Image, nullptr},
    {'\\', S::kFixed, 2, RelativePosition, nullptr},
    {'^', S::kImage9, 0, NinePinImage, nullptr, k9},
    {'a', S::kFixed, 1, NotShownWarned, "justification"},
    {'b', S::kChannelList, 16, NotShown, "vertical tab stops of a channel"},
    {'c', S::kFixed, 2, NotShownWarned, "a horizontal motion index", k24},
    {'e', S::kFixed, 2, NotShown, "a tab step"},
    {'f', S::kFixed, 2, Skip, nullptr},
    {'g', S::kFixed, 0, Fifteen, nullptr},
    {'i', S::kFixed, 1, NotShown, "immediate printing"},
    {'j', S::kFixed, 1, ReverseFeed, nullptr, k9},
    {'k', S::kFixed, 1, NotShown, "choosing a typeface"},
    {'l', S::kFixed, 1, LeftMargin, nullptr},
    {'m', S::kFixed, 1, NotShown, "graphics characters at 128-159", k9},
    {'p', S::kFixed, 1, Proportional, nullptr},
    {'q', S::kFixed, 1, NotShownWarned, "outline and shadow printing", k24},
    {'r', S::kFixed, 1, NotShownWarned, "printing in colour"},
    {'s', S::kFixed, 1, NotShown, "half-speed printing"},
    {'t', S::kFixed, 1, CharacterTable, nullptr},
    {'w', S::kFixed, 1, DoubleHeight, nullptr},
    {'x', S::kFixed, 1, Quality, nullptr},
};

// The size is taken from the array, so a new row needs no other change to be found. The set points
// at the array rather than copying it, which is sound because both last as long as the program.
constexpr CommandSet kSet = {kCommands, std::size(kCommands)};

// NEC's FS commands, which 24-pin drivers for NEC printers send among the ESC/P ones.
constexpr Command kFsCommands[] = {
    {'3', S::kFixed, 1, SpacingThreeSixty, nullptr, k24},
};

// Apart from the ESC set because the same byte means something else after FS: '3' runs
// SpacingThreeSixty here and SpacingFeedUnits there.
constexpr CommandSet kFsSet = {kFsCommands, std::size(kFsCommands)};

}  // namespace

// One table serves both Epson profiles; the pins given to Find decide between them where they
// differ.
const CommandSet& EscpCommands() { return kSet; }
// The one row here is marked for 24 pins, so a lookup for 9 pins still returns it, and the caller
// has to compare its `pins` before running it.
const CommandSet& FsCommands() { return kFsSet; }

}  // namespace preview
