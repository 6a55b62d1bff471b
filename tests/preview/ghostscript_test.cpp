// Streams that Ghostscript's dot-matrix devices send, drawn as the pages they print: no warning, one page,
// and the ink where Ghostscript's own raster of the same page has it. Skipped where gs is not installed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "preview/interpreter.h"
#include "preview/render.h"
#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

constexpr int kDpi = 120;
constexpr int kBlock = 4;  // 1/30 inch: the ink is compared block by block

const char* const kPage =
    "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Hello from Ghostscript) show\n"
    "/Times-Roman findfont 10 scalefont setfont 72 660 moveto (small text at ten points) show\n"
    "2 setlinewidth 72 600 moveto 500 600 lineto stroke 300 500 60 0 360 arc stroke\n"
    "0 1 10 { 40 mul 72 add 300 20 100 rectfill } for showpage\n";

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string ReadAll(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// Which blocks of a page hold ink, row by row.
struct Blocks {
  int columns = 0, rows = 0;
  std::vector<int> ink;  // dark pixels per block
  void Add(int x, int y) {
    if (x / kBlock < columns && y / kBlock < rows) ++ink[static_cast<size_t>(y / kBlock * columns + x / kBlock)];
  }
};

Blocks Sized(int width, int height) {
  Blocks b;
  b.columns = width / kBlock;
  b.rows = height / kBlock;
  b.ink.assign(static_cast<size_t>(b.columns * b.rows), 0);
  return b;
}

Blocks FromPbm(const std::string& pbm) {
  // P4, comments, width height, then rows of bits, most significant first, 1 for black.
  size_t at = 2;
  std::vector<int> numbers;
  while (numbers.size() < 2 && at < pbm.size()) {
    if (pbm[at] == '#') {
      at = pbm.find('\n', at);
    } else if (isdigit(static_cast<unsigned char>(pbm[at]))) {
      size_t end = at;
      while (isdigit(static_cast<unsigned char>(pbm[end]))) ++end;
      numbers.push_back(std::stoi(pbm.substr(at, end - at)));
      at = end;
      continue;
    }
    ++at;
  }
  ++at;  // the one white space before the bits
  Blocks b = Sized(numbers[0], numbers[1]);
  size_t stride = static_cast<size_t>((numbers[0] + 7) / 8);
  for (int y = 0; y < numbers[1]; ++y)
    for (int x = 0; x < numbers[0]; ++x)
      if (static_cast<uint8_t>(pbm[at + static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)]) & (0x80 >> (x % 8)))
        b.Add(x, y);
  return b;
}

Blocks FromPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  Blocks b = Sized(width, height);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (data[y * stride + 4 * x] < 128) b.Add(x, y);
  cairo_surface_destroy(s);
  return b;
}

// Blocks inked in both over blocks inked in either; a block is inked when a quarter of it is.
double Agreement(const Blocks& a, const Blocks& b) {
  int both = 0, either = 0;
  for (int y = 0; y < std::min(a.rows, b.rows); ++y)
    for (int x = 0; x < std::min(a.columns, b.columns); ++x) {
      bool in = a.ink[static_cast<size_t>(y * a.columns + x)] * 4 >= kBlock * kBlock;
      bool ref = b.ink[static_cast<size_t>(y * b.columns + x)] * 4 >= kBlock * kBlock;
      both += in && ref;
      either += in || ref;
    }
  return either ? static_cast<double>(both) / either : 0;
}

TEST(Ghostscript, DotMatrixDevicesPrintTheirPages) {
  if (!Shell("command -v gs")) GTEST_SKIP() << "gs is not installed";
  testing_support::TempDir dir;
  std::string ps = dir.Write("page.ps", kPage);
  struct Device {
    const char* name;
    const char* printer;
    double left, top;  // the device's margins, in points: its column 0 and first line on the paper
  } devices[] = {
      {"epson", "epson9", 18, 28.8},  {"eps9mid", "epson9", 14.4, 0}, {"eps9high", "epson9", 14.4, 0},
      {"ibmpro", "proprinter", 14.4, 0}, {"lq850", "epson24", 0, 0}, {"necp6", "epson24", 0, 0},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    std::string prn = dir.File(std::string(d.name) + ".prn"), png = dir.File(std::string(d.name) + ".png");
    ASSERT_TRUE(Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=letter -sDEVICE=" + std::string(d.name) +
                    " -sOutputFile=" + prn + " " + ps));
    std::string stream = ReadAll(prn);
    preview::PageModel m = preview::Interpret(stream, {*preview::ProfileByName(d.printer), preview::kFanfold});
    EXPECT_EQ(m.warningCount, 0u);
    ASSERT_EQ(m.pages.size(), 1u);
    dir.Write(std::string(d.name) + ".png", preview::RenderPng(m, 0, kDpi));
    // Ghostscript's raster of the page, moved as the device moves it to its printable area.
    std::string pbm = dir.File(std::string(d.name) + ".pbm");
    ASSERT_TRUE(Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=letter -sDEVICE=pbmraw -r" + std::to_string(kDpi) +
                    " -sOutputFile=" + pbm + " -c '<< /BeginPage { pop " + std::to_string(-d.left) + " " +
                    std::to_string(d.top) + " translate } >> setpagedevice' -f " + ps));
    double agreement = Agreement(FromPng(png), FromPbm(ReadAll(pbm)));
    EXPECT_GT(agreement, 0.9);
    std::printf("  %-9s %zu bytes, ink agreement %.3f\n", d.name, stream.size(), agreement);
  }
}

}  // namespace
}  // namespace preview_test
