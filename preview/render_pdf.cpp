/*
 * Draws pages into a cairo PDF stream and hands the bytes to a sink as cairo makes them. The first
 * page creates the surface, later pages reuse it, and finishing flushes what remains. Cairo keeps
 * the first error in its status, so errors are checked after a page or at the end and thrown as
 * RenderError.
 */
#include <cairo-pdf.h>

#include "preview/painter.h"
#include "preview/render.h"

namespace preview {
namespace {

// From 1/1080 inch to PDF points: a length of 11880 becomes 792 points.
constexpr double kPointsPerUnit = 72.0 / kInch;

cairo_status_t Send(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PdfDocument::Sink*>(closure);
  bool ok = (*sink)(std::string_view(reinterpret_cast<const char*>(data), length));
  return ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(std::string("PDF: ") + cairo_status_to_string(status));
}

}  // namespace

// Cairo holds the address of sink, so this object must not move while the surface exists.
struct PdfDocument::State {
  Sink sink;
  double width;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Painter painter;

  ~State() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

PdfDocument::PdfDocument(int32_t width, Sink sink) : state_(std::make_unique<State>()) {
  state_->sink = std::move(sink);
  state_->width = width * kPointsPerUnit;
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::AddPage(const Page& page) {
  State& s = *state_;
  double length = page.length * kPointsPerUnit;
  if (!s.surface) {
    s.surface = cairo_pdf_surface_create_for_stream(Send, &s.sink, s.width, length);
    s.cr = cairo_create(s.surface);
    cairo_scale(s.cr, kPointsPerUnit, kPointsPerUnit);
  }
  // The size must be set before anything is drawn on the page.
  cairo_pdf_surface_set_size(s.surface, s.width, length);
  s.painter.Paint(s.cr, page, Surface::kVector);
  cairo_show_page(s.cr);
  Check(cairo_status(s.cr));
}

void PdfDocument::Finish() {
  State& s = *state_;
  if (!s.surface) throw RenderError("PDF: no pages to draw");
  // Read before the context is destroyed, or its error would be lost.
  cairo_status_t status = cairo_status(s.cr);
  cairo_destroy(s.cr);
  s.cr = nullptr;
  // This writes the end of the file, so a sink can still fail here.
  cairo_surface_finish(s.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(s.surface);
  cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  Check(status);
}

std::string RenderPdf(const PageModel& model) {
  if (model.pages.empty()) throw RenderError("PDF: no pages to draw");
  std::string out;
  PdfDocument document(model.width, [&out](std::string_view bytes) {
    out += bytes;
    return true;
  });
  for (const Page& page : model.pages) document.AddPage(page);
  document.Finish();
  return out;
}

}  // namespace preview
