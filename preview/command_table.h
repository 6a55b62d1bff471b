// The escape commands of each command set: how many parameter bytes each takes, and what it does. A table
// of parameter shapes lets the interpreter step over any command it knows, and over the data of bit images
// and downloads, whether or not it shows its effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "preview/machine.h"

namespace preview {

enum class Shape : uint8_t {
  kFixed,        // `count` parameter bytes
  kList,         // ascending values ended by NUL (or a value not above the last), at most `count` of them
  kChannelList,  // a channel byte, then a list (ESC b)
  kPageLength,   // n, or 0 and n (ESC C)
  kImage,        // n1 n2 and n1 + 256 n2 columns of the density given to the command (ESC K, L, Y, Z)
  kImageStar,    // m n1 n2 and the columns of density m (ESC *)
  kImage9,       // m n1 n2 and two bytes a column (ESC ^, 9-pin graphics)
  kExtended,     // c nL nH and nL + 256 nH bytes (ESC ( c, ESC [ c)
  kCounted,      // nL nH and nL + 256 nH bytes
  kUserChars9,   // 0 n m and 12 bytes for each character n to m (ESC &, 9 pins)
  kUserChars24,  // 0 n m and for each character a0 a1 a2 and 3 x a1 bytes (ESC &, 24 pins)
};

// Which Epson class has a command; a command of the other class is stepped over with a warning.
enum class Pins : uint8_t { kAny, kNine, kTwentyFour };

struct Command;
// Runs a command whose parameters (and data) are `params`, all present.
using Handler = void (*)(Machine& m, const Command& command, std::string_view params);

struct Command {
  uint8_t code;       // the byte after ESC
  Shape shape;
  uint8_t count;
  Handler run;
  const char* text;   // what it does, for the commands the preview does not show; else null
  Pins pins = Pins::kAny;
};

struct CommandSet {
  const Command* commands;
  size_t count;
  // The command for `code` on a printer of `pins`; failing that, the other Epson class's command, whose
  // `pins` then differ; null when there is none.
  const Command* Find(uint8_t code, Pins pins) const;
};

const CommandSet& EscpCommands();        // both Epson profiles
const CommandSet& ProprinterCommands();
const CommandSet& FsCommands();          // FS c on the 24-pin profile

// The number of bytes after the command byte that the command takes, or nullopt when `rest` ends before
// that number is known. The number may exceed rest.size(): the stream is cut inside the command.
std::optional<size_t> ParamLength(const Machine& m, const Command& command, std::string_view rest);

// A bit-image density (ESC * m).
struct Density {
  int32_t dpi;
  int32_t pins;
  int32_t pinPitch;
};
std::optional<Density> ImageDensity(const Machine& m, int mode);
// Which of ESC K, L, Y, Z (0 to 3) a command byte is, as PrinterState::imageModes counts them.
int ImageCommandIndex(uint8_t code);

// "ESC E", "ESC SP", "ESC SO": how a command is written.
std::string CommandName(uint8_t code);

// Handlers shared by the tables.
void NotShown(Machine& m, const Command& c, std::string_view params);         // says c.text
void NotShownWarned(Machine& m, const Command& c, std::string_view params);   // says c.text and warns

// Control codes (0-31 and, where they act as controls, 128-159).
struct Control {
  uint8_t code;
  const char* name;
  void (*run)(Machine& m);
};
const Control* FindControl(uint8_t code);  // null for a code without a function

}  // namespace preview
