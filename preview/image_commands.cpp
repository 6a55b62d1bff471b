// Bit-image commands: dots placed at their density from the print position.
#include <algorithm>
#include <string>

#include "preview/handlers.h"

namespace preview {
namespace {

// Places `columns` columns of `data` at the print position and moves the carriage past them. Columns that
// would pass the right margin are dropped, as the printer drops them. Drivers send bands as wide as the
// paper, which may pass the widest line: the first dots lost that way give a warning, blank columns none.
void PlaceImage(Machine& m, const Density& d, int32_t columns, std::string_view data) {
  m.Say("bit image: ", columns, " columns of ", d.pins, " dots at ", d.dpi, " dots per inch");
  int32_t room = std::max(0, m.s.rightMargin - m.s.x);
  int32_t fit = static_cast<int32_t>(static_cast<int64_t>(room) * d.dpi / kInch);
  if (fit < columns) {
    m.Say(" (", columns - fit, " past the right margin dropped)");
    std::string_view lost = data.substr(static_cast<size_t>(fit * ((d.pins + 7) / 8)));
    if (!m.imageDotsLost && std::any_of(lost.begin(), lost.end(), [](char b) { return b != 0; })) {
      m.imageDotsLost = true;
      m.Warn("bit image passes the right margin: its dots beyond it are dropped (said once)");
    }
    columns = fit;
  }
  BitImage image{m.s.x, m.s.y, d.dpi, d.pinPitch, d.pins, columns, {}};
  data = data.substr(0, static_cast<size_t>(columns * image.BytesPerColumn()));
  if (std::any_of(data.begin(), data.end(), [](char b) { return b != 0; }) && m.Room(data.size())) {
    m.pageImageBytes += data.size();
    image.data.assign(data.begin(), data.end());
    m.s.lowestMark = std::max(m.s.lowestMark, m.s.y);
    m.CurrentPage().images.push_back(std::move(image));
  }
  m.s.x += static_cast<int32_t>((static_cast<int64_t>(columns) * kInch + d.dpi / 2) / d.dpi);
  m.s.lastAdvance = 0;
}

// Low byte first: 44 1 is 44 + 256 = 300 columns.
int32_t Columns(std::string_view p, size_t at) { return Param(p, at) + 256 * Param(p, at + 1); }

// Drivers send a density in every band, so each density the printer lacks is warned of once.
void UnknownDensity(Machine& m, const Command& c, int mode) {
  bool& warned = m.densityWarned[static_cast<size_t>(mode) & 0xFF];
  if (!warned) {
    warned = true;
    m.Warn(CommandName(c.code) + ": no bit-image density " + std::to_string(mode) +
           " on this printer; skipped (said once)");
  }
  m.Say("bit image of unknown density ", mode, ": skipped");
}

}  // namespace

void Image(Machine& m, const Command& c, std::string_view p) {
  // The density is looked up when the image is printed, so an earlier ESC ? applies here.
  int mode = m.s.imageModes[static_cast<size_t>(ImageCommandIndex(c.code))];
  std::optional<Density> d = ImageDensity(m, mode);
  // Nothing is placed and the carriage stays; EscapeCommand steps past the data by the length it
  // already knows.
  if (!d) return UnknownDensity(m, c, mode);
  PlaceImage(m, *d, Columns(p, 0), p.substr(2));
}

void ImageStar(Machine& m, const Command& c, std::string_view p) {
  std::optional<Density> d = ImageDensity(m, Param(p, 0));
  if (!d) return UnknownDensity(m, c, Param(p, 0));
  PlaceImage(m, *d, Columns(p, 1), p.substr(3));
}

void NinePinImage(Machine& m, const Command& c, std::string_view p) {
  int mode = Param(p, 0);
  if (mode > 1) return UnknownDensity(m, c, mode);
  // A pin pitch of 15 units is 1/72 inch when an inch is 1080 units.
  PlaceImage(m, Density{mode == 0 ? 60 : 120, 9, 15}, Columns(p, 1), p.substr(3));
}

void ReassignImage(Machine& m, const Command& c, std::string_view p) {
  int which = Param(p, 0), mode = Param(p, 1);
  int index = which == 'K' ? 0 : which == 'L' ? 1 : which == 'Y' ? 2 : which == 'Z' ? 3 : -1;
  // A density the printer lacks is refused here, and the command keeps the one it had.
  if (index < 0 || !ImageDensity(m, mode)) {
    m.Warn(CommandName(c.code) + ": cannot give ESC " + std::to_string(which) + " density " + std::to_string(mode) +
           "; ignored");
    m.Say("reassign a bit-image command: ignored");
    return;
  }
  m.s.imageModes[static_cast<size_t>(index)] = static_cast<uint8_t>(mode);
  m.Say("ESC ", std::string(1, static_cast<char>(which)), " now prints bit images of density ", mode);
}

}  // namespace preview
