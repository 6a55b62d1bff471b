/*
 * A constant table of what differs between the printer profiles, looked up by enum value or by the
 * name the user gives.
 */
#include "preview/profile.h"

namespace preview {
namespace {

// Traits indexes by the enum's value, so the rows must keep the order of Profile.
constexpr ProfileTraits kProfiles[] = {
    {Profile::kEpson9, "epson9", "Epson 9-pin (ESC/P, FX class)", 5, "/216 inch", 15, "/72 inch", 15, 9, true},
    {Profile::kEpson24, "epson24", "Epson 24-pin (ESC/P, LQ class)", 6, "/180 inch", 18, "/60 inch", 18, 6, true},
    {Profile::kProprinter, "proprinter", "IBM Proprinter", 5, "/216 inch", 15, "/72 inch", 15, 9, false},
};

}  // namespace

const ProfileTraits& Traits(Profile profile) { return kProfiles[static_cast<int>(profile)]; }

std::optional<Profile> ProfileByName(std::string_view name) {
  for (const ProfileTraits& t : kProfiles)
    if (t.name == name) return t.profile;
  return std::nullopt;
}

}  // namespace preview
