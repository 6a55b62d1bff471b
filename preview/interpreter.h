// The printer: a byte stream in, the pages it prints out. Pure: no I/O, no state between calls. It never
// stops on bad input: an unknown or malformed command is skipped and leaves a warning, a stream cut inside
// a command ends there.
#pragma once

#include <string_view>

#include "preview/listing.h"
#include "preview/page_model.h"
#include "preview/paper.h"
#include "preview/profile.h"

namespace preview {

struct Options {
  Profile profile = Profile::kEpson9;
  Paper paper = kFanfold;
};

// More pages than this are not kept: the stream is still read to its end, and a warning says so.
inline constexpr size_t kMaxPages = 5000;

PageModel Interpret(std::string_view stream, const Options& options);
// The same, and the stream explained entry by entry into `listing`.
PageModel Interpret(std::string_view stream, const Options& options, Listing& listing);

}  // namespace preview
