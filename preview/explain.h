// The explanation: the stream as a listing, one command a line, with its offset, its bytes in decimal (as
// VARN.CFG writes them) and what it does; runs of text as text; the warnings under the commands.
#pragma once

#include <string>
#include <string_view>

#include "preview/interpreter.h"

namespace preview {

// The listing in parts, for a stream explained as it is read: the header, the entries of each piece, and
// the summary line once the stream of `bytes` bytes has ended. UTF-8 text.
std::string ListingHeader(const ProfileTraits& profile);
std::string FormatEntries(const Listing& listing);
std::string ListingSummary(size_t bytes, const PageModel& model);

// The whole listing, ending in a summary line.
std::string FormatListing(std::string_view stream, const Listing& listing, const PageModel& model,
                          const ProfileTraits& profile);

}  // namespace preview
