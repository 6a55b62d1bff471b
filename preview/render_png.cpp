#include <cmath>

#include "preview/painter.h"
#include "preview/render.h"

namespace preview {
namespace {

// Letter paper at 600 dpi has 5100 x 6600 = 33,660,000 pixels and passes; 22 x 22 inches has
// 174,240,000 and does not.
constexpr int64_t kMostPixels = 100'000'000;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

int Pixels(int32_t distance, int dpi) { return static_cast<int>(std::ceil(static_cast<double>(distance) * dpi / kInch)); }

}  // namespace

std::string RenderPng(const PageModel& model, size_t pageIndex, int dpi) {
  if (pageIndex >= model.pages.size()) throw RenderError("PNG: no page " + std::to_string(pageIndex + 1));
  return RenderPng(model.pages[pageIndex], model.width, dpi);
}

std::string RenderPng(const Page& page, int32_t paperWidth, int dpi) {
  if (dpi < kMinDpi || dpi > kMaxDpi) throw RenderError("PNG: resolution out of range");
  int width = Pixels(paperWidth, dpi), height = Pixels(page.length, dpi);
  if (static_cast<int64_t>(width) * height > kMostPixels)
    throw RenderError("PNG: a page of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels is too large; choose a lower --dpi");
  // The page is drawn as the paper's brightness in an 8-bit alpha surface, which cairo writes as an 8-bit
  // grey PNG: a third of the bytes of RGB to hold, filter and compress (the PNG encoder is most of the
  // time a page takes). White paper is full alpha, and the ink, black, takes away what it covers: drawing
  // black over white and taking alpha away give the same values, overlaps and partly covered pixels too.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  double scale = static_cast<double>(dpi) / kInch;
  cairo_scale(cr, scale, scale);
  try {
    Painter().Paint(cr, page, Surface::kRaster);
  } catch (...) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  std::string out;
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, Append, &out);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(std::string("PNG: ") + cairo_status_to_string(status));
  return out;
}

}  // namespace preview
