/*
 * Sends each page to a PDF or to PNG files and keeps the first failure in error_, after which
 * nothing more is written. Add passes pages to AddPage at once when Streams allows it; otherwise
 * it holds the first page and counts the rest. Finish takes the last pages and, for a PDF, ends
 * the document and commits the temporary it was streamed into.
 */
#include "preview/page_output.h"

namespace preview {

PageOutput::PageOutput(OutputKind kind, std::string name, int32_t paperWidth, int dpi)
    : kind_(kind), name_(std::move(name)), width_(paperWidth), dpi_(dpi) {}

bool PageOutput::Streams() const { return kind_ == OutputKind::kPdf || name_.find("%d") != std::string::npos; }

std::string PageOutput::AddPage(const Page& page) {
  ++pages_;
  if (kind_ == OutputKind::kPng) return WriteFiles({{PageFileName(name_, pages_), RenderPng(page, width_, dpi_)}});
  // The PDF is opened with its first page, so a stream without pages creates no file.
  if (!pdf_) {
    std::string error = pdfFile_.Open(name_);
    if (!error.empty()) return error;
    pdf_ = std::make_unique<PdfDocument>(width_, [this](std::string_view bytes) { return pdfFile_.Write(bytes); });
  }
  pdf_->AddPage(page);
  return {};
}

std::string PageOutput::Add(std::vector<Page> pages) {
  if (!Streams()) {
    for (Page& page : pages)
      if (pages_++ == 0) first_.push_back(std::move(page));
    return error_;
  }
  for (const Page& page : pages) {
    if (!error_.empty()) break;
    try {
      error_ = AddPage(page);
    } catch (const RenderError& e) {
      error_ = Failed(e);
    }
  }
  if (!error_.empty()) Abandon();
  return error_;
}

std::string PageOutput::Finish(std::vector<Page> last) {
  if (!error_.empty()) return error_;
  if (pages_ + last.size() == 0) return error_ = "nothing to draw: the stream prints no page";
  if (!Streams()) {
    size_t pages = pages_ + last.size();
    if (pages > 1)
      return error_ = "the document has " + std::to_string(pages) + " pages: the PNG name needs %d for the page number";
    if (first_.empty()) first_ = std::move(last);
    // AddPage counts the page itself, so the count starts over.
    pages_ = 0;
    try {
      return error_ = AddPage(first_.front());
    } catch (const RenderError& e) {
      return error_ = e.what();
    }
  }
  if (!Add(std::move(last)).empty()) return error_;
  if (kind_ != OutputKind::kPdf) return {};
  try {
    // The page total was checked above, so AddPage has run and pdf_ is set.
    pdf_->Finish();
    pdf_.reset();
  } catch (const RenderError& e) {
    error_ = Failed(e);
    Abandon();
    return error_;
  }
  return error_ = pdfFile_.Commit();
}

// A write that failed says why; cairo's message only says that it could not write.
std::string PageOutput::Failed(const RenderError& e) const {
  std::string written = pdfFile_.WriteError();
  return written.empty() ? e.what() : written;
}

void PageOutput::Abandon() {
  // The document goes first because its callback writes to pdfFile_.
  pdf_.reset();
  pdfFile_.Abandon();
}

}  // namespace preview
