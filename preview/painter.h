// Draws one page of the model on a cairo context whose user space is in 1/1080 inch.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <unordered_map>

#include "preview/page_model.h"

namespace preview {

// What a cairo context draws on: a vector page (PDF) or pixels (PNG).
enum class Surface : uint8_t { kVector, kRaster };

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Paint(cairo_t* cr, const Page& page, Surface surface);

 private:
  // A font and what has been looked up in it: glyph indices of characters, advances of glyphs in em.
  struct Face {
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* measure = nullptr;  // at 1000 units to the em, for lookups
    std::unordered_map<char32_t, unsigned long> glyphs;
    std::unordered_map<unsigned long, double> advances;
  };
  enum FaceIndex { kMono, kMonoOblique, kSans, kSansOblique, kFaceCount };

  void LoadFonts();
  unsigned long GlyphIndex(Face& face, char32_t ch);
  double Advance(Face& face, unsigned long glyph);
  void PaintRun(cairo_t* cr, const Glyph* glyphs, size_t count);
  void PaintRules(cairo_t* cr, const Page& page);
  void PaintImages(cairo_t* cr, const Page& page, Surface surface);
  void MaskImage(cairo_t* cr, const BitImage& image, Surface surface);

  cairo_font_options_t* options_ = nullptr;  // null until the fonts are loaded
  Face faces_[kFaceCount];
  double monoAdvance_ = 0.6;  // of the monospace font, in em
  // Reused between runs.
  std::vector<cairo_glyph_t> glyphBuffer_;
  std::vector<cairo_text_cluster_t> clusterBuffer_;
  std::string textBuffer_;
};

}  // namespace preview
