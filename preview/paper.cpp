/*
 * Turns a paper name or a "WxH" text into a size in 1/1080 inch, and limits the printed line to
 * what fits on the sheet.
 */
#include "preview/paper.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "preview/page_model.h"

namespace preview {
namespace {

constexpr int32_t kNarrowLine = 8 * kInch;
constexpr int32_t kWideLine = 136 * kInch / 10;
constexpr int32_t kWidePaper = 10 * kInch;
constexpr double kSmallest = 1.0, kLargest = 22.0;  // inches

// A positive decimal number of inches ("8.5"), or nullopt.
std::optional<double> Inches(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  int dots = 0;
  for (char c : text) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (dots > 1 || text == ".") return std::nullopt;
  // The copy gives strtod its terminating null. The loop above has already refused signs,
  // exponents and words such as "inf", which strtod would accept.
  double value = std::strtod(std::string(text).c_str(), nullptr);
  if (value < kSmallest || value > kLargest) return std::nullopt;
  return value;
}

}  // namespace

int32_t Paper::PrintableWidth() const {
  // Exactly 10 inches (10800) still counts as narrow. Fanfold's 9180 gives 8640; a sheet 5400 wide
  // is narrower than either line and gives its own width.
  int32_t line = width > kWidePaper ? kWideLine : kNarrowLine;
  return line < width ? line : width;
}

std::optional<Paper> PaperByName(std::string_view name) {
  if (name == "fanfold" || name == "letter") return kFanfold;
  if (name == "a4") return Paper{static_cast<int32_t>(std::lround(210 / 25.4 * kInch)),
                                 static_cast<int32_t>(std::lround(297 / 25.4 * kInch))};
  size_t x = name.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // Only the first x splits the name, so "8.5x11x2" fails here: "11x2" is not a number.
  std::optional<double> w = Inches(name.substr(0, x)), h = Inches(name.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Paper{static_cast<int32_t>(std::lround(*w * kInch)), static_cast<int32_t>(std::lround(*h * kInch))};
}

}  // namespace preview
