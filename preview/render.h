// Drawing the page model with cairo: a PDF of all pages, or a PNG of one page.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "preview/page_model.h"

namespace preview {

// Cairo could not draw or encode: the message says why.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PDF bytes of every page, each of its own length; the text stays searchable and copyable. The model
// must hold at least one page.
std::string RenderPdf(const PageModel& model);

inline constexpr int kMinDpi = 10;
inline constexpr int kMaxDpi = 600;

// The PNG bytes of page `page` (from 0) at `dpi` pixels per inch, black on white.
std::string RenderPng(const PageModel& model, size_t page, int dpi);

// Frees what cairo and fontconfig keep for the whole process (font lists, caches), so that a leak checker
// sees nothing left at exit. Call it once, last: no rendering may follow.
void ReleaseFontCaches();

}  // namespace preview
