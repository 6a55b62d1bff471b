// The stream as a listing: one entry per command, control or run of text, for the explanation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "preview/page_model.h"

namespace preview {

struct ListingEntry {
  enum class Kind : uint8_t { kText, kCommand };
  Kind kind = Kind::kCommand;
  size_t offset = 0;  // of the first byte
  size_t length = 0;  // bytes taken, parameters and data included
  size_t shown = 0;   // of them, the bytes the listing writes out; the rest is data, given as a count
  std::string name;   // "ESC E", "CR"; empty for text
  std::string meaning;
  // Where a run of text starts printing: page (from 1) and position.
  int page = 0;
  int32_t x = 0, y = 0;
  std::string bytes;              // the shown bytes (all of a run of text)
  std::vector<Warning> warnings;  // those the entry gave, in order
};

using Listing = std::vector<ListingEntry>;

}  // namespace preview
