/*
 * Finds a command by its byte and works out how many bytes it takes, so that the stream can be
 * stepped over even where an effect is not shown. CommandSet::Find picks the table row, and
 * ParamLength follows the row's shape, reading counts from the bytes themselves where the length
 * varies. For bit images the length also depends on the density, which ImageDensity looks up for
 * the current printer.
 */
#include "preview/command_table.h"

#include <string>

namespace preview {
namespace {

// Low byte first: 44 and 1 give 44 + 256 = 300. The casts keep bytes from 128 up from counting as
// negative where char is signed, and the caller must have checked that both bytes are there.
size_t Word(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) + 256u * static_cast<uint8_t>(bytes[at + 1]);
}

// A list of ascending values: it ends at NUL, at a value not above the one before, or after `most` values.
std::optional<size_t> ListLength(std::string_view rest, size_t most) {
  int previous = 0;
  for (size_t i = 0; i < most; ++i) {
    if (i >= rest.size()) return std::nullopt;
    int value = static_cast<uint8_t>(rest[i]);
    // The value that ends the list counts as part of it: 8 16 24 0 takes 4 bytes. As `previous`
    // starts at 0, a NUL at once is an empty list of 1 byte. A list that reaches `most` values has
    // no closing byte counted.
    if (value <= previous) return i + 1;
    previous = value;
  }
  return most;
}

// The bytes of one column. A density the printer lacks still has the length its number gives, so that
// its data is stepped over whole: 8 dots below 32, 24 dots from 32, 48 dots from 64.
size_t ColumnBytes(const Machine& m, int mode) {
  std::optional<Density> d = ImageDensity(m, mode);
  // Rounded up to whole bytes: 24 pins take 3.
  if (d) return static_cast<size_t>((d->pins + 7) / 8);
  return mode >= 64 ? 6 : mode >= 32 ? 3 : 1;
}

struct DensityRow {
  uint8_t mode;
  Density density;
};

// Each row holds the mode, then dots per inch across, pins and the distance between pins in 1/1080
// inch; 15 is 1/72 inch.
constexpr DensityRow kNinePinDensities[] = {
    {0, {60, 8, 15}}, {1, {120, 8, 15}}, {2, {120, 8, 15}}, {3, {240, 8, 15}},
    {4, {80, 8, 15}}, {5, {72, 8, 15}},  {6, {90, 8, 15}},  {7, {144, 8, 15}},
};
// The distances 18, 6 and 3 are 1/60, 1/180 and 1/360 inch. Mode numbers missing here, such as 5,
// give no density.
constexpr DensityRow kTwentyFourPinDensities[] = {
    {0, {60, 8, 18}},   {1, {120, 8, 18}},  {2, {120, 8, 18}},  {3, {240, 8, 18}},  {4, {80, 8, 18}},
    {6, {90, 8, 18}},   {32, {60, 24, 6}},  {33, {120, 24, 6}}, {38, {90, 24, 6}},  {39, {180, 24, 6}},
    {40, {360, 24, 6}}, {41, {360, 24, 6}}, {71, {180, 48, 3}}, {72, {360, 48, 3}}, {73, {360, 48, 3}},
};

}  // namespace

// Every byte other than L, Y and Z gives 0, the place of K, so the result can index imageModes
// without a check.
int ImageCommandIndex(uint8_t code) {
  switch (code) {
    case 'L':
      return 1;
    case 'Y':
      return 2;
    case 'Z':
      return 3;
    default:
      return 0;
  }
}

const Command* CommandSet::Find(uint8_t code, Pins pins) const {
  const Command* other = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (commands[i].code != code) continue;
    if (commands[i].pins == Pins::kAny || commands[i].pins == pins) return &commands[i];
    // Kept only as a fallback. The search must go on, since a code may have one row for each
    // class, as ESC & does.
    other = &commands[i];
  }
  return other;
}

std::optional<Density> ImageDensity(const Machine& m, int mode) {
  if (m.profile.profile == Profile::kEpson24) {
    for (const DensityRow& row : kTwentyFourPinDensities)
      if (row.mode == mode) return row.density;
    return std::nullopt;
  }
  // The Proprinter's ESC K, L, Y, Z are the 9-pin densities 0 to 3; its ESC * takes them all.
  for (const DensityRow& row : kNinePinDensities)
    if (row.mode == mode) return row.density;
  return std::nullopt;
}

std::optional<size_t> ParamLength(const Machine& m, const Command& command, std::string_view rest) {
  switch (command.shape) {
    case Shape::kFixed:
      return command.count;
    case Shape::kList:
      return ListLength(rest, command.count);
    case Shape::kChannelList: {
      if (rest.empty()) return std::nullopt;
      std::optional<size_t> list = ListLength(rest.substr(1), command.count);
      if (!list) return std::nullopt;
      return 1 + *list;
    }
    case Shape::kPageLength:
      if (rest.empty()) return std::nullopt;
      // A first byte of 0 announces a second: 0 11 takes 2 bytes, while 66 takes 1.
      return rest[0] == 0 ? 2 : 1;
    case Shape::kImage:
      if (rest.size() < 2) return std::nullopt;
      // The density is the one assigned to the letter at this moment, so an earlier ESC ? must
      // have run before the length is asked for. With 100 columns the command takes 102 bytes at 8
      // pins and 302 at 24.
      return 2 + Word(rest, 0) * ColumnBytes(m, m.s.imageModes[static_cast<size_t>(ImageCommandIndex(command.code))]);
    case Shape::kImageStar:
      if (rest.size() < 3) return std::nullopt;
      return 3 + Word(rest, 1) * ColumnBytes(m, static_cast<uint8_t>(rest[0]));
    case Shape::kImage9:
      if (rest.size() < 3) return std::nullopt;
      return 3 + 2 * Word(rest, 1);
    case Shape::kExtended:
      if (rest.size() < 3) return std::nullopt;
      return 3 + Word(rest, 1);
    case Shape::kCounted:
      if (rest.size() < 2) return std::nullopt;
      return 2 + Word(rest, 0);
    case Shape::kUserChars9: {
      if (rest.size() < 3) return std::nullopt;
      int first = static_cast<uint8_t>(rest[1]), last = static_cast<uint8_t>(rest[2]);
      // Characters 65 to 67 take 3 + 12 x 3 = 39 bytes; a range that runs backwards defines none
      // and takes 3.
      return 3 + 12 * static_cast<size_t>(last >= first ? last - first + 1 : 0);
    }
    case Shape::kUserChars24: {
      if (rest.size() < 3) return std::nullopt;
      int first = static_cast<uint8_t>(rest[1]), last = static_cast<uint8_t>(rest[2]);
      size_t at = 3;
      for (int ch = first; ch <= last; ++ch) {
        // The width a1 must be present before the length of this character's data is known. An a1
        // of 10 adds 3 + 30 = 33 bytes.
        if (rest.size() < at + 3) return std::nullopt;
        at += 3 + 3 * static_cast<size_t>(static_cast<uint8_t>(rest[at + 1]));
      }
      return at;
    }
  }
  return command.count;
}

std::string CommandName(uint8_t code) {
  switch (code) {
    case 14:
      return "ESC SO";
    case 15:
      return "ESC SI";
    case 25:
      return "ESC EM";
    case 32:
      return "ESC SP";
    default:
      break;
  }
  if (code > 32 && code < 127) return std::string("ESC ") + static_cast<char>(code);
  return "ESC " + std::to_string(code);
}

// This and the next handler say the row's text, so a row that uses either must have one.
void NotShown(Machine& m, const Command& c, std::string_view) { m.Say(c.text, " (no effect on the preview)"); }

void NotShownWarned(Machine& m, const Command& c, std::string_view) {
  m.Say(c.text, " (not shown)");
  m.Warn(CommandName(c.code) + ": " + c.text + " is not shown in the preview");
}

}  // namespace preview
