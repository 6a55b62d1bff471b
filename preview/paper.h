// Paper sizes, in 1/1080 inch.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace preview {

struct Paper {
  int32_t width = 0;
  int32_t length = 0;
  // The widest line the printer prints on it: 8 inches on narrow paper, 13.6 on wide (over 10 inches).
  int32_t PrintableWidth() const;
};

// Continuous form 8.5 x 11 inch, the default.
inline constexpr Paper kFanfold = {9180, 11880};

// "fanfold", "letter" (8.5 x 11 inch), "a4" (210 x 297 mm), or "WxH" in inches ("8.5x12"): from 1 to 22
// inches each way. nullopt for anything else.
std::optional<Paper> PaperByName(std::string_view name);

}  // namespace preview
