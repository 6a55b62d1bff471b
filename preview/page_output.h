// The pages of a stream written as the printer ejects them: one PDF, or one PNG a page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "preview/cli.h"
#include "preview/output_files.h"
#include "preview/page_model.h"
#include "preview/render.h"

namespace preview {

class PageOutput {
 public:
  // `name`: the PDF, or the PNG pattern (PageFileName); `dpi` for PNG.
  PageOutput(OutputKind kind, std::string name, int32_t paperWidth, int dpi);

  // Whether pages are written as they are ejected. A PNG name without %d names the one page of a one-page
  // document: that page waits for the end, when the number of pages is known, and later ones are counted.
  bool Streams() const;
  // Draws and writes `pages`, the next of the document. Empty, or the message of a failure; after one,
  // nothing more is written.
  std::string Add(std::vector<Page> pages);
  // The end of the stream: `last` are the pages not yet added. Commits the output; empty or the message.
  std::string Finish(std::vector<Page> last);
  // Stops: what is not yet whole is removed.
  void Abandon();

 private:
  std::string AddPage(const Page& page);
  std::string Failed(const RenderError& e) const;

  OutputKind kind_;
  std::string name_;
  int32_t width_;
  int dpi_;
  size_t pages_ = 0;
  std::string error_;
  TemporaryFile pdfFile_;
  std::unique_ptr<PdfDocument> pdf_;
  std::vector<Page> first_;  // the page a name without %d waits with
};

}  // namespace preview
