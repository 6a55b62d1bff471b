// The explanation: the stream as a listing, one command a line, with its offset, its bytes in decimal (as
// VARN.CFG writes them) and what it does; runs of text as text; the warnings under the commands.
#pragma once

#include <string>
#include <string_view>

#include "preview/interpreter.h"

namespace preview {

// UTF-8 text, ending in a summary line.
std::string FormatListing(std::string_view stream, const Listing& listing, const PageModel& model,
                          const ProfileTraits& profile);

}  // namespace preview
