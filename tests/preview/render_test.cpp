// Rendering: a PDF whose pages and text poppler reads back, and PNG pages of the right size with the ink
// where the page model puts it.
#include "preview/render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

// The standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << command;
  return out;
}

struct Reader {
  const std::string& bytes;
  size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  Reader* r = static_cast<Reader*>(closure);
  if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes.data() + r->at, length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// A decoded PNG: its size and the box around its dark pixels.
struct Image {
  int width = 0, height = 0;
  int dark = 0;
  int black = 0;  // of them, those with next to no paper showing
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Image Decode(const std::string& png) {
  Reader reader{png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  Image im;
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    im.width = cairo_image_surface_get_width(s);
    im.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        uint32_t pixel;
        std::copy_n(data + y * stride + 4 * x, 4, reinterpret_cast<unsigned char*>(&pixel));
        if ((pixel & 0xff) >= 128) continue;  // the blue channel of a grey pixel
        ++im.dark;
        if ((pixel & 0xff) < 32) ++im.black;
        im.left = std::min(im.left, x), im.right = std::max(im.right, x);
        im.top = std::min(im.top, y), im.bottom = std::max(im.bottom, y);
      }
  }
  cairo_surface_destroy(s);
  return im;
}

const std::string kLetter = "\r\n\r\n\r\n\r\n\r\n\r\n    Dear Sir,\r\n    this is " + E("E") + "bold" + E("F") +
                            " and " + E("-", {1}) + "underlined" + E("-", {0}) + ".\r\n\f" + "\r\nPage two, " +
                            E("p", {1}) + "proportional" + E("p", {0}) + ", " + E("4") + "italic" + E("5") + "\f";

TEST(Render, APdfOfEveryPageGivesItsTextBack) {
  preview::PageModel m = Print(kE9, kLetter);
  ASSERT_EQ(m.pages.size(), 2u);
  testing_support::TempDir dir;
  std::string path = dir.Write("letter.pdf", preview::RenderPdf(m));
  std::string info = Output("pdfinfo " + path);
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
  std::string text = Output("pdftotext -layout " + path + " -");
  size_t dear = text.find("Dear Sir,");
  size_t sentence = text.find("this is bold and underlined.");
  size_t second = text.find("Page two, proportional, italic");
  size_t feed = text.find('\f');
  EXPECT_NE(dear, std::string::npos) << text;
  EXPECT_NE(sentence, std::string::npos) << text;  // bold is drawn twice but its text is there once
  EXPECT_NE(second, std::string::npos) << text;
  EXPECT_TRUE(dear < feed && sentence < feed && feed < second) << text;
  // Pica falls on its grid: "this" starts 4 columns in, as "Dear" does.
  size_t lineStart = text.rfind('\n', sentence) + 1;
  EXPECT_EQ(sentence - lineStart, text.find("Dear") - (text.rfind('\n', dear) + 1)) << text;
}

TEST(Render, APngPageHasThePaperSizeAndTheInkWhereTheModelPutsIt) {
  // The third page: a block of bit-image dots, 8 columns at 240 dpi, 1 inch across and 1/6 inch down.
  preview::PageModel m =
      Print(kE9, kLetter + "\r\n" + E("$", {60, 0}) + E("Z", {8, 0}) + Times(8, "\xff"));
  ASSERT_EQ(m.pages.size(), 3u);
  std::string png = preview::RenderPng(m, 0, 100);
  // Black on white in 8-bit grey (IHDR: bit depth 8, colour type 0), a third of RGB's bytes to encode.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<int>(png[24]), 8);
  EXPECT_EQ(static_cast<int>(png[25]), 0);
  Image first = Decode(png);
  EXPECT_EQ(first.width, 850);
  EXPECT_EQ(first.height, 1100);
  EXPECT_GT(first.dark, 200);
  // The text is 0.4 inch in and starts 1 inch down; "underlined." ends 3.2 inches in, its rule is the
  // lowest ink, on the second line.
  EXPECT_GE(first.left, 40);
  EXPECT_LE(first.left, 44);
  EXPECT_GE(first.top, 100);
  EXPECT_LE(first.top, 104);
  EXPECT_LE(first.right, 320);
  EXPECT_GE(first.bottom, 100 + 16 + 12);
  EXPECT_LE(first.bottom, 100 + 16 + 16);

  // At 120 dpi a 1/1080 inch is 1/9 pixel: the block is 1/30 inch wide (4 pixels) and 7/72 inch high
  // (12 pixels), plus a dot's width.
  Image dots = Decode(preview::RenderPng(m, 2, 120));
  EXPECT_EQ(dots.width, 1020);
  EXPECT_GT(dots.dark, 30);
  EXPECT_GE(dots.left, 119);
  EXPECT_LE(dots.right, 126);
  EXPECT_GE(dots.top, 19);
  EXPECT_LE(dots.bottom, 34);

  // A page that was only fed through is blank.
  Image blank = Decode(preview::RenderPng(Print(kE9, "\f\f"), 1, 50));
  EXPECT_EQ(blank.height, 550);
  EXPECT_EQ(blank.dark, 0);
  EXPECT_THROW(preview::RenderPng(m, 3, 100), preview::RenderError);

  // Two passes that fill each other's columns, as 240 dpi drivers send them, and bands that meet: smaller
  // than a pixel a dot they still give solid ink, with no seam between the passes or the bands.
  std::string halves[2];
  for (int c = 0; c < 240; ++c) halves[c % 2] += "\xff", halves[1 - c % 2] += std::string(1, '\0');
  std::string band = E("*", {3, 240, 0}) + halves[0] + "\r" + E("*", {3, 240, 0}) + halves[1] + "\r" + E("J", {24});
  Image solid = Decode(preview::RenderPng(Print(kPP, Times(4, band)), 0, 100));
  EXPECT_GT(solid.dark, 100 * 40);
  EXPECT_GT(solid.black, solid.dark * 9 / 10);
}

}  // namespace
}  // namespace preview_test
