// Streams that Ghostscript's dot-matrix devices send, drawn as the pages they print: no warning, one page,
// and the ink where Ghostscript's own raster of the same page has it. Skipped where gs is not installed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "preview/interpreter.h"
#include "preview/render.h"
#include "tests/preview/ink_blocks.h"
#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

constexpr int kDpi = 120;

const char* const kPage =
    "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Hello from Ghostscript) show\n"
    "/Times-Roman findfont 10 scalefont setfont 72 660 moveto (small text at ten points) show\n"
    "2 setlinewidth 72 600 moveto 500 600 lineto stroke 300 500 60 0 360 arc stroke\n"
    "0 1 10 { 40 mul 72 add 300 20 100 rectfill } for showpage\n";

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
