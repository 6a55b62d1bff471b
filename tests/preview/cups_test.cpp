// Streams that CUPS' rastertoepson filter sends for the 9-pin and 24-pin models of CUPS' sample driver, at
// every resolution they offer, drawn as the pages they print: no warning, and the ink where the raster the
// filter was given has it. Skipped where gs (with its cups raster device), ppdc, the sample driver or the
// filter is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "preview/interpreter.h"
#include "preview/render.h"
#include "tests/preview/ink_blocks.h"
#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

constexpr int kDpi = 120;
constexpr const char* kFilter = "/usr/lib/cups/filter/rastertoepson";
constexpr const char* kSampleDriver = "/usr/share/cups/drv/sample.drv";

const char* const kPage =
    "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Hello from CUPS) show\n"
    "/Times-Roman findfont 10 scalefont setfont 72 660 moveto (small text at ten points) show\n"
    "2 setlinewidth 72 600 moveto 500 600 lineto stroke 300 500 60 0 360 arc stroke\n"
    "0 1 10 { 40 mul 72 add 300 20 100 rectfill } for showpage\n";

bool Readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

TEST(Cups, RasterToEpsonPrintsItsPagesAtEveryResolution) {
  if (!Shell("command -v gs") || !Shell("gs -h | grep -qw cups")) GTEST_SKIP() << "gs with its cups device is not installed";
  if (!Shell("command -v ppdc") || !Readable(kSampleDriver) || !Readable(kFilter))
    GTEST_SKIP() << "CUPS' ppdc, sample driver or rastertoepson is not installed";
  testing_support::TempDir dir;
  ASSERT_TRUE(Shell("ppdc -d " + dir.path() + " " + kSampleDriver));
  std::string ps = dir.Write("page.ps", kPage);
  // The resolutions and bands of rows the sample driver's PPDs give each model.
  struct Mode {
    const char* ppd;
    const char* printer;
    const char* resolution;
    int rows;
  } modes[] = {
      {"epson9.ppd", "epson9", "60x72", 8},     {"epson9.ppd", "epson9", "120x72", 8},
      {"epson9.ppd", "epson9", "240x72", 8},    {"epson24.ppd", "epson24", "60", 8},
      {"epson24.ppd", "epson24", "120x60", 8},  {"epson24.ppd", "epson24", "180", 24},
      {"epson24.ppd", "epson24", "360x180", 24}, {"epson24.ppd", "epson24", "360", 48},
  };
  for (const Mode& m : modes) {
    std::string name = std::string(m.printer) + "-" + m.resolution;
    SCOPED_TRACE(name);
    std::string raster = dir.File(name + ".ras"), prn = dir.File(name + ".prn");
    ASSERT_TRUE(Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=letter -sDEVICE=cups -r" +
                      std::string(m.resolution) + " -dcupsColorSpace=3 -dcupsBitsPerColor=1 -dcupsRowCount=" +
                      std::to_string(m.rows) + " -sOutputFile=" + raster + " " + ps));
    // The filter writes the job to its standard output, which Shell sends away: a shell of its own keeps it.
    ASSERT_TRUE(Shell("sh -c \"PPD=" + dir.File(m.ppd) + " " + kFilter + " 1 user title 1 '' " + raster + " > " + prn +
                      "\""));
    std::string stream = ReadAll(prn);
    preview::PageModel model =
        preview::Interpret(stream, {*preview::ProfileByName(m.printer), preview::kFanfold});
    EXPECT_EQ(model.warningCount, 0u) << (model.warnings.empty() ? "" : model.warnings[0].text);
    ASSERT_GE(model.pages.size(), 1u);
    // The filter feeds the whole sheet before its form feed: what follows the first page is blank.
    for (size_t page = 1; page < model.pages.size(); ++page) EXPECT_TRUE(model.pages[page].Empty()) << page;
    std::string png = dir.Write(name + ".png", preview::RenderPng(model, 0, kDpi));
    // The raster the filter printed, drawn with no margin as the filter places it.
    std::string pbm = dir.File(name + ".pbm");
    ASSERT_TRUE(Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=letter -sDEVICE=pbmraw -r" + std::to_string(kDpi) +
                      " -sOutputFile=" + pbm + " " + ps));
    double agreement = Agreement(FromPng(png), FromPbm(ReadAll(pbm)));
    EXPECT_GT(agreement, 0.9);
    std::printf("  %-15s %zu bytes, %zu pages, ink agreement %.3f\n", name.c_str(), stream.size(),
                model.pages.size(), agreement);
  }
}

}  // namespace
}  // namespace preview_test
