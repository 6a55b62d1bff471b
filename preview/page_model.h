// The page model: what a printer puts on paper, as positions in 1/1080 inch from the top left corner of
// each page. 1080 holds 1/60, 1/72, 1/120, 1/180, 1/216 and 1/360 inch exactly, so every position the
// printers' commands reach is an integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace preview {

inline constexpr int32_t kInch = 1080;

// Attributes of a printed character, as bits.
namespace attr {
inline constexpr uint16_t kBold = 1 << 0;          // emphasized
inline constexpr uint16_t kDoubleStrike = 1 << 1;
inline constexpr uint16_t kItalic = 1 << 2;
inline constexpr uint16_t kUnderline = 1 << 3;
inline constexpr uint16_t kSuperscript = 1 << 4;
inline constexpr uint16_t kSubscript = 1 << 5;
inline constexpr uint16_t kDoubleWidth = 1 << 6;   // ESC W or the one-line SO
inline constexpr uint16_t kDoubleHeight = 1 << 7;
inline constexpr uint16_t kNlq = 1 << 8;           // near letter quality (letter quality on 24 pins)
inline constexpr uint16_t kProportional = 1 << 9;
inline constexpr uint16_t kCondensed = 1 << 10;
}  // namespace attr

// One printed character. Blank characters (space, and the blank CP437 cells 0 and 255) advance the
// carriage but leave no glyph.
struct Glyph {
  int32_t x = 0;      // left edge of the character cell
  int32_t y = 0;      // top of the print line (the top pin of the head)
  uint8_t ch = 0;     // the character in code page 437, as the printer's table gives it
  uint8_t nation = 0; // the international set in force (0 USA): it changes 12 of the ASCII characters
  uint16_t attrs = 0;
  int32_t width = 0;  // the pitch: the cell width, 108 at 10 cpi, twice that in double width
  bool operator==(const Glyph&) const = default;
};

// A horizontal rule: an underline from x0 to x1 on the print line at y.
struct Rule {
  int32_t x0 = 0, x1 = 0, y = 0;
  bool operator==(const Rule&) const = default;
};

// One bit-image command's dots: `columns` columns of `pins` dots each, at `dpi` columns per inch from
// (x, y); the pins are `pinPitch` apart vertically, the first at y. Each column is `(pins + 7) / 8` bytes,
// most significant bit first, top pin first.
struct BitImage {
  int32_t x = 0, y = 0;
  int32_t dpi = 60;
  int32_t pinPitch = 15;
  int32_t pins = 8;
  int32_t columns = 0;
  std::vector<uint8_t> data;

  int BytesPerColumn() const { return (pins + 7) / 8; }
  bool Dot(int32_t column, int32_t pin) const {
    uint8_t byte = data[static_cast<size_t>(column * BytesPerColumn() + pin / 8)];
    return (byte >> (7 - pin % 8)) & 1;
  }
  // The dot's centre; a column's position is exact but need not be a whole 1/1080 inch (240 dpi).
  double DotX(int32_t column) const { return x + static_cast<double>(column) * kInch / dpi; }
  int32_t DotY(int32_t pin) const { return y + pin * pinPitch; }
};

struct Page {
  int32_t length = 0;  // the printer's page length while this page was printed
  std::vector<Glyph> glyphs;
  std::vector<Rule> underlines;
  std::vector<BitImage> images;

  bool Empty() const { return glyphs.empty() && underlines.empty() && images.empty(); }
};

// Something in the stream the printer would not take as meant: an unknown or malformed command, a value
// out of range, a stream that ends inside a command. `offset` is the first byte of the command.
struct Warning {
  size_t offset = 0;
  std::string text;
  bool operator==(const Warning&) const = default;
};

struct PageModel {
  int32_t width = 0;        // the paper's width
  std::vector<Page> pages;  // the pages the printer ejects; a last page counts only if marked
  size_t pagesTaken = 0;    // pages ejected before pages[0] and already handed on
  size_t pagesNotKept = 0;  // page breaks past the most pages kept: counted, nothing else
  std::vector<Warning> warnings;  // the first of them
  size_t warningCount = 0;        // all of them
};

// The Unicode character a glyph shows: its CP437 character, or the national form of one of the 12
// characters that an international set replaces.
char32_t PrintedChar(const Glyph& glyph);

}  // namespace preview
