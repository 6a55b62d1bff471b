// Drawing the page model with cairo: a PDF of all pages, or a PNG of one page.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "preview/page_model.h"

namespace preview {

// Cairo could not draw or encode: the message says why.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A PDF drawn a page at a time, each of its own length; the text stays searchable and copyable. Its bytes
// go to the sink as they are made, so that a long document is never whole in memory.
class PdfDocument {
 public:
  using Sink = std::function<bool(std::string_view)>;  // false: the bytes could not be taken
  PdfDocument(int32_t width, Sink sink);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const Page& page);  // throws RenderError
  void Finish();                   // the end of the document; throws RenderError, also for no pages

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The PDF bytes of every page. The model must hold at least one page.
std::string RenderPdf(const PageModel& model);

inline constexpr int kMinDpi = 10;
inline constexpr int kMaxDpi = 600;

// The PNG bytes of page `page` (from 0) at `dpi` pixels per inch, black on white.
std::string RenderPng(const PageModel& model, size_t page, int dpi);
// The same for a page of paper `width` wide.
std::string RenderPng(const Page& page, int32_t width, int dpi);

// Frees what cairo and fontconfig keep for the whole process (font lists, caches), so that a leak checker
// sees nothing left at exit. Call it once, last: no rendering may follow.
void ReleaseFontCaches();

}  // namespace preview
