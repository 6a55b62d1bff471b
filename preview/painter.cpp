#include "preview/painter.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "console/pure/cp437.h"
#include "preview/render.h"

namespace preview {
namespace {

// The look of a character cell, in 1/1080 inch: the em of a character 10 points high, its baseline
// 8 points below the top of the print line; bold is struck again 1/120 inch to the right, double strike
// again 1/216 inch lower.
constexpr double kEm = 150;
constexpr double kBaseline = 120;
constexpr double kSuperscriptBaseline = 80;
constexpr double kSubscriptBaseline = 145;
constexpr double kScriptScale = 2.0 / 3.0;
constexpr double kBoldShift = 9;
constexpr double kStrikeShift = 5;
constexpr double kProportionalEm = 126;  // the proportional widths are 1/14 em steps of 1/120 inch
constexpr double kUnderlineBelowTop = 136;
constexpr double kUnderlineThickness = 10;
// Advances are measured at this size and divided by it, which gives them in ems.
constexpr double kMeasureSize = 1000;

constexpr const char* kMonoFamily = "DejaVu Sans Mono";
constexpr const char* kSansFamily = "DejaVu Sans";

// What neighbouring glyphs must share to go into one cairo call. The national set is left out
// because it changes only the character, which PaintRun looks up glyph by glyph.
struct RunKey {
  int32_t y;
  uint16_t attrs;
  int32_t width;  // 0 for proportional runs, whose glyphs differ in width
  bool operator==(const RunKey&) const = default;
};

// The bit of a cairo A1 pixel in its 32-bit word: the first pixel is the most significant bit on a
// big-endian machine, the least significant on a little-endian one.
constexpr uint32_t PixelBit(int i) {
  return std::endian::native == std::endian::little ? 1u << i : 0x80000000u >> i;
}

RunKey KeyOf(const Glyph& g) { return {g.y, g.attrs, (g.attrs & attr::kProportional) ? 0 : g.width}; }

}  // namespace

Painter::Painter() = default;

// The fonts are looked up at the first character drawn: a page of bit images alone (what drivers send) never
// starts fontconfig, which costs more time and memory than drawing the page.
void Painter::LoadFonts() {
  if (options_) return;
  options_ = cairo_font_options_create();
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, kMeasureSize, kMeasureSize);
  cairo_matrix_init_identity(&identity);
  for (int i = 0; i < kFaceCount; ++i) {
    const char* family = i < kSans ? kMonoFamily : kSansFamily;
    cairo_font_slant_t slant = (i % 2) ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL;
    faces_[i].face = cairo_toy_font_face_create(family, slant, CAIRO_FONT_WEIGHT_NORMAL);
    faces_[i].measure = cairo_scaled_font_create(faces_[i].face, &size, &identity, options_);
  }
  monoAdvance_ = Advance(faces_[kMono], GlyphIndex(faces_[kMono], U'M'));
  if (monoAdvance_ <= 0) monoAdvance_ = 0.6;
}

Painter::~Painter() {
  if (!options_) return;
  for (Face& f : faces_) {
    cairo_scaled_font_destroy(f.measure);
    cairo_font_face_destroy(f.face);
  }
  cairo_font_options_destroy(options_);
}

// The result is cached even when the lookup fails, as index 0, so a missing character costs one
// lookup per face.
unsigned long Painter::GlyphIndex(Face& face, char32_t ch) {
  auto found = face.glyphs.find(ch);
  if (found != face.glyphs.end()) return found->second;
  std::string utf8;
  console::AppendUtf8(utf8, ch);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(face.measure, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                       &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0)
    index = glyphs[0].index;
  cairo_glyph_free(glyphs);
  face.glyphs.emplace(ch, index);
  return index;
}

// Returns the advance in ems, cached by glyph index: 602 units at the measuring size give 0.602.
double Painter::Advance(Face& face, unsigned long glyph) {
  auto found = face.advances.find(glyph);
  if (found != face.advances.end()) return found->second;
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(face.measure, &g, 1, &extents);
  double advance = extents.x_advance / kMeasureSize;
  face.advances.emplace(glyph, advance);
  return advance;
}

// One cairo text call for a run of glyphs that share a line, attributes and (unless proportional) width.
// Bold and double strike add impressions of the same glyphs mapped to no text, so that a PDF's text holds
// each character once (drawing them as outlines instead makes PDFs ten times larger and slower).
void Painter::PaintRun(cairo_t* cr, const Glyph* run, size_t count) {
  LoadFonts();
  const Glyph& first = run[0];
  uint16_t a = first.attrs;
  bool proportional = a & attr::kProportional;
  Face& face = faces_[(proportional ? kSans : kMono) + ((a & attr::kItalic) ? 1 : 0)];
  double height = (a & attr::kDoubleHeight) ? 2 : 1;
  bool script = a & (attr::kSuperscript | attr::kSubscript);
  double sy = kEm * height * (script ? kScriptScale : 1);
  double sx = proportional ? kProportionalEm * ((a & attr::kDoubleWidth) ? 2 : 1) : first.width / monoAdvance_;
  double baseline = (a & attr::kSuperscript)  ? kSuperscriptBaseline
                    : (a & attr::kSubscript) ? kSubscriptBaseline
                                             : kBaseline;
  baseline = first.y + baseline * height;

  glyphBuffer_.clear();
  clusterBuffer_.clear();
  textBuffer_.clear();
  for (size_t i = 0; i < count; ++i) {
    const Glyph& g = run[i];
    char32_t ch = PrintedChar(g);
    unsigned long index = GlyphIndex(face, ch);
    double x = g.x;
    if (proportional) x += (g.width - Advance(face, index) * sx) / 2;
    glyphBuffer_.push_back({index, x, baseline});
    size_t before = textBuffer_.size();
    console::AppendUtf8(textBuffer_, ch);
    clusterBuffer_.push_back({static_cast<int>(textBuffer_.size() - before), 1});
  }
  cairo_set_font_face(cr, face.face);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, sx, sy);
  cairo_set_font_matrix(cr, &matrix);
  cairo_set_font_options(cr, options_);
  int n = static_cast<int>(glyphBuffer_.size());
  cairo_show_text_glyphs(cr, textBuffer_.data(), static_cast<int>(textBuffer_.size()), glyphBuffer_.data(), n,
                         clusterBuffer_.data(), n, static_cast<cairo_text_cluster_flags_t>(0));

  bool bold = a & attr::kBold, strike = a & attr::kDoubleStrike;
  if (!bold && !strike) return;
  const double shifts[3][2] = {{bold ? kBoldShift : 0, strike ? kStrikeShift : 0},
                               {bold ? kBoldShift : 0, 0},
                               {0, strike ? kStrikeShift : 0}};
  int impressions = bold && strike ? 3 : 1;
  cairo_text_cluster_t silent = {0, n};
  for (int i = 0; i < impressions; ++i) {
    cairo_save(cr);
    cairo_translate(cr, shifts[i][0], shifts[i][1]);
    cairo_show_text_glyphs(cr, "", 0, glyphBuffer_.data(), n, &silent, 1, static_cast<cairo_text_cluster_flags_t>(0));
    cairo_restore(cr);
  }
}

void Painter::PaintRules(cairo_t* cr, const Page& page) {
  if (page.underlines.empty()) return;
  for (const Rule& r : page.underlines)
    cairo_rectangle(cr, r.x0, r.y + kUnderlineBelowTop, r.x1 - r.x0, kUnderlineThickness);
  // The rectangles gather in one path and are filled together; cairo_fill also clears the path for
  // the images.
  cairo_fill(cr);
}

// Each bit image is one 1-bit mask with a pixel a dot: the dot fills a cell one column wide and one pin
// pitch high, centred where the pin strikes. A PDF then holds it as an image mask about the size of its
// dots. On pixels the masks are summed into one for the page first: two passes that fill each other's
// columns, or bands that meet inside a pixel, then give full ink and no seam.
void Painter::PaintImages(cairo_t* cr, const Page& page, Surface surface) {
  if (page.images.empty()) return;
  if (surface == Surface::kVector) {
    for (const BitImage& image : page.images) MaskImage(cr, image, Surface::kVector);
    return;
  }
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_t* sum = cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(target),
                                                    cairo_image_surface_get_height(target));
  cairo_t* sc = cairo_create(sum);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_set_matrix(sc, &matrix);
  cairo_set_operator(sc, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(sc, 0, 0, 0, 1);
  try {
    for (const BitImage& image : page.images) MaskImage(sc, image, Surface::kRaster);
  } catch (...) {
    cairo_destroy(sc);
    cairo_surface_destroy(sum);
    throw;
  }
  cairo_status_t status = cairo_status(sc);
  cairo_destroy(sc);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_mask_surface(cr, sum, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(sum);
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(std::string("bit image: ") + cairo_status_to_string(status));
}

void Painter::MaskImage(cairo_t* cr, const BitImage& image, Surface surface) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, image.columns, image.pins);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    throw RenderError(std::string("bit image: ") + cairo_status_to_string(cairo_surface_status(mask)));
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  for (int32_t pin = 0; pin < image.pins; ++pin) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(pin) * stride);
    for (int32_t column = 0; column < image.columns; ++column)
      if (image.Dot(column, pin)) row[column >> 5] |= PixelBit(column & 31);
  }
  cairo_surface_mark_dirty(mask);
  double cell = static_cast<double>(kInch) / image.dpi;
  cairo_save(cr);
  cairo_translate(cr, image.DotX(0) - cell / 2, image.DotY(0) - image.pinPitch / 2.0);
  cairo_scale(cr, cell, image.pinPitch);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  // Drawn smaller than a pixel a dot, nearest-pixel sampling would lose dots: those are averaged.
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  double across = std::hypot(dx, dy);
  dx = 0, dy = 1;
  cairo_user_to_device_distance(cr, &dx, &dy);
  bool small = surface == Surface::kRaster && std::min(across, std::hypot(dx, dy)) < 1;
  cairo_pattern_set_filter(pattern, small ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

// Call only when no Painter or other cairo object is left. Cairo goes first because its font
// caches hold fontconfig objects, which must be released before FcFini.
void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

void Painter::Paint(cairo_t* cr, const Page& page, Surface surface) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  const std::vector<Glyph>& glyphs = page.glyphs;
  size_t start = 0;
  for (size_t i = 1; i <= glyphs.size(); ++i) {
    if (i < glyphs.size() && KeyOf(glyphs[i]) == KeyOf(glyphs[start])) continue;
    if (i > start) PaintRun(cr, &glyphs[start], i - start);
    start = i;
  }
  PaintRules(cr, page);
  PaintImages(cr, page, surface);
}

}  // namespace preview
