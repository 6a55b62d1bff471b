// The print preview's interpreter: any bytes, on any of the three printers and papers, end in a page model
// whose marks all lie on their pages within the printable line; explaining the stream changes nothing in
// that model, and the listing accounts for every byte, in order, with every warning inside the stream.
//
// Input: a byte choosing the printer (modulo 3), a byte choosing the paper (modulo 3: fanfold, A4, 15 x 11
// inch wide paper), then the byte stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "preview/explain.h"
#include "preview/interpreter.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "\nfuzz: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

bool SameImages(const preview::Page& a, const preview::Page& b) {
  if (a.images.size() != b.images.size()) return false;
  for (size_t i = 0; i < a.images.size(); ++i) {
    const preview::BitImage &x = a.images[i], &y = b.images[i];
    if (x.x != y.x || x.y != y.y || x.dpi != y.dpi || x.pins != y.pins || x.columns != y.columns || x.data != y.data)
      return false;
  }
  return true;
}

void CheckMarks(const preview::PageModel& m, const preview::Paper& paper) {
  const int32_t line = paper.PrintableWidth();
  Check(m.pages.size() <= preview::kMaxPages, "more pages than are kept");
  for (const preview::Page& page : m.pages) {
    Check(page.length > 0, "a page without length");
    for (const preview::Glyph& g : page.glyphs) {
      Check(g.x >= 0 && g.width > 0 && g.x + g.width <= line, "a glyph outside the printable line");
      Check(g.y >= 0 && g.y < page.length, "a glyph off its page");
    }
    for (const preview::Rule& r : page.underlines) {
      Check(r.x0 >= 0 && r.x0 < r.x1, "an empty or misplaced underline");
      Check(r.y >= 0 && r.y < page.length, "an underline off its page");
    }
    for (const preview::BitImage& im : page.images) {
      Check(im.columns > 0 && im.data.size() == static_cast<size_t>(im.columns * im.BytesPerColumn()),
            "a bit image whose data is not its columns");
      Check(im.x >= 0 && im.DotX(im.columns - 1) < line, "a bit image outside the printable line");
      Check(im.y >= 0 && im.y < page.length, "a bit image off its page");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  constexpr preview::Profile kProfiles[] = {preview::Profile::kEpson9, preview::Profile::kEpson24,
                                            preview::Profile::kProprinter};
  const char* const kPapers[] = {"fanfold", "a4", "15x11"};
  preview::Options options{kProfiles[data[0] % 3], *preview::PaperByName(kPapers[data[1] % 3])};
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  const preview::PageModel plain = preview::Interpret(stream, options);
  preview::Listing listing;
  const preview::PageModel explained = preview::Interpret(stream, options, listing);
  CheckMarks(plain, options.paper);

  Check(plain.pages.size() == explained.pages.size(), "explaining changes the pages");
  for (size_t p = 0; p < plain.pages.size(); ++p) {
    const preview::Page &a = plain.pages[p], &b = explained.pages[p];
    Check(a.length == b.length && a.glyphs == b.glyphs && a.underlines == b.underlines && SameImages(a, b),
          "explaining changes a page");
  }
  Check(plain.warnings == explained.warnings, "explaining changes the warnings");
  for (const preview::Warning& w : plain.warnings) Check(w.offset < stream.size(), "a warning outside the stream");

  size_t next = 0;
  for (const preview::ListingEntry& e : listing) {
    Check(e.offset == next && e.length > 0 && e.shown <= e.length, "the listing skips or repeats bytes");
    next = e.offset + e.length;
  }
  Check(next == stream.size(), "the listing does not reach the end of the stream");
  const std::string text = preview::FormatListing(stream, listing, explained, preview::Traits(options.profile));
  Check(text.size() > 1 && text.back() == '\n', "a listing without its summary line");
  return 0;
}
