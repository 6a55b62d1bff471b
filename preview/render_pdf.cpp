/*
 * Draws the pages one after another on a single cairo PDF surface, whose output is collected in a
 * string through a callback.
 */
#include <cairo-pdf.h>

#include "preview/painter.h"
#include "preview/render.h"

namespace preview {
namespace {

// A unit is 1/15 point: a width of 9180 becomes 612 points.
constexpr double kPointsPerUnit = 72.0 / kInch;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(std::string("PDF: ") + cairo_status_to_string(status));
}

}  // namespace

std::string RenderPdf(const PageModel& model) {
  // Must come before the surface is created, which reads pages[0].
  if (model.pages.empty()) throw RenderError("PDF: no pages to draw");
  std::string out;
  double width = model.width * kPointsPerUnit;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(Append, &out, width, model.pages[0].length * kPointsPerUnit);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
  {
    Painter painter;
    for (const Page& page : model.pages) {
      // Cairo wants the size of a page set before anything is drawn on it.
      cairo_pdf_surface_set_size(surface, width, page.length * kPointsPerUnit);
      painter.Paint(cr, page, model);
      cairo_show_page(cr);
    }
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the file into `out`, so the surface's status is read only
  // afterwards. An earlier drawing error takes precedence.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // Throws only after the context and surface are released.
  Check(status);
  return out;
}

}  // namespace preview
