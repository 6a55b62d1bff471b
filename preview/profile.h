// The printer profiles: which command set the stream is read with, and the units that differ between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace preview {

enum class Profile : uint8_t { kEpson9, kEpson24, kProprinter };

struct ProfileTraits {
  Profile profile;
  std::string_view name;   // as the --printer option takes it
  std::string_view title;  // for messages
  int32_t feedUnit;        // ESC 3 n and ESC J n: 1/216 inch (5) on 9 pins, 1/180 inch (6) on 24 pins
  std::string_view feedUnitText;
  int32_t spacingUnit;     // ESC A n: 1/72 inch (15), or 1/60 inch (18) on 24 pins
  std::string_view spacingUnitText;
  int32_t graphicsPinPitch;  // between the dots of an 8-dot bit-image column: 1/72 or 1/60 inch
  int32_t lqStepUnit;        // ESC SP and ESC \ in letter quality: 1/120 inch (9) on 9 pins, 1/180 (6) on 24
  bool italicTableAtStart;   // ESC t 0 (italic) is the table after a reset; else code page 437
};

inline constexpr int32_t kDraftStepUnit = 9;  // 1/120 inch

const ProfileTraits& Traits(Profile profile);
std::optional<Profile> ProfileByName(std::string_view name);

}  // namespace preview
