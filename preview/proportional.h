// Advance widths of proportional printing (ESC p 1), in 1/1080 inch.
#pragma once

#include <cstdint>

namespace preview {

// The width of `ch` in proportional printing, before double width. The widths are steps of 1/120 inch
// from 5 to 12 (the widest is 1/10 inch), taken from the shapes of the proportional font the preview
// draws with; characters outside 32-126 are 12 steps wide.
int32_t ProportionalWidth(uint8_t ch);

}  // namespace preview
