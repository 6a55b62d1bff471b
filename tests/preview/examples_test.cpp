// The shipped printer configurations, read by tarvex itself: the bytes each one sends for every effect and
// control must give the page model that effect or control stands for, on the printer it is made for. A
// wrong macro in an example shows here as a wrong glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "preview/interpreter.h"
#include "tarvex/core/macros.h"
#include "tests/preview/stream.h"
#include "tests/tarvex/harness.h"

namespace preview_test {
namespace {

namespace fs = std::filesystem;
namespace attr = preview::attr;
using preview::Glyph;
using preview::PageModel;
using preview::Profile;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Example {
  const char* dir;
  Profile profile;
  int32_t feedUnit;       // of ESC 3 and ESC J, in 1/1080 inch
  bool italic;            // has an italic macro
  bool characterSet;      // has a character set control
  bool reset;             // has a reset control
  bool accentsAfterStart; // after START, CP437 bytes 128-159 print
};

// Every example's START leaves a character set in which the bytes 128-159 of accented letters print (the
// Proprinter's set 1 takes them as control codes; its START selects set 2 with ESC 6).
constexpr Example kExamples[] = {
    {"epson9", Profile::kEpson9, 5, true, true, true, true},
    {"epson24", Profile::kEpson24, 6, true, true, true, true},
    {"proprinter", Profile::kProprinter, 5, false, false, false, true},
};

// What each Fonts-menu effect does to a character: its attributes and cell width (1/1080 inch).
struct Effect {
  const char* name;
  uint16_t attrs;
  int32_t width;
};
constexpr Effect kEffects[11] = {
    {"NLQ", attr::kNlq, 108},         {"ELT", 0, 90},
    {"ENL", attr::kDoubleWidth, 216}, {"CON", attr::kCondensed, 63},
    {"BLD", attr::kBold, 108},        {"UND", attr::kUnderline, 108},
    {"DBL", attr::kDoubleStrike, 108}, {"PRO", attr::kProportional, 90},  // 'X' is 10/120 inch wide
    {"ITL", attr::kItalic, 108},      {"SUP", attr::kSuperscript, 108},
    {"SUB", attr::kSubscript, 108},
};
constexpr size_t kItalic = 8;

enum Control { kLineFeed, kFormFeed, kCharacterSet, kLineSpacing, kMicroSpacing, kPageLength, kReset };

class ExampleConfig {
 public:
  explicit ExampleConfig(const Example& e)
      : example(e), h(ReadFile(fs::path(TARVEX_EXAMPLES_DIR) / e.dir / "VARN.CFG")) {
    h.Start();
  }
  std::string Bytes(const std::string& macro, std::string_view parameter = "") const {
    return tarvex::MacroBytes(macro, parameter, false);
  }
  std::string Start() const { return Bytes(h.settings.startMacro); }
  std::string On(size_t effect) const { return Bytes(h.settings.effectOn[effect]); }
  std::string Off(size_t effect) const { return Bytes(h.settings.effectOff[effect]); }
  std::string Ctl(Control c, std::string_view parameter = "") const { return Bytes(h.settings.controls[c], parameter); }
  PageModel Print(const std::string& bytes) const {
    return preview::Interpret(bytes, {example.profile, preview::kFanfold});
  }

  const Example& example;
  tarvex_test::Harness h;
};

std::vector<Glyph> Glyphs(const PageModel& m) {
  std::vector<Glyph> all;
  for (const preview::Page& p : m.pages) all.insert(all.end(), p.glyphs.begin(), p.glyphs.end());
  return all;
}

TEST(ExamplePrinters, EveryEffectOnTheCharactersBetweenItsOnAndOffMacros) {
  for (const Example& e : kExamples) {
    ExampleConfig cfg(e);
    for (size_t i = 0; i < std::size(kEffects); ++i) {
      std::string bytes = cfg.Start() + "A" + cfg.On(i) + "X" + cfg.Off(i) + "Y";
      SCOPED_TRACE(std::string(e.dir) + " " + kEffects[i].name + ": " + Shown(bytes));
      PageModel m = cfg.Print(bytes);
      EXPECT_TRUE(m.warnings.empty()) << m.warnings[0].text;
      std::vector<Glyph> g = Glyphs(m);
      ASSERT_EQ(g.size(), 3u);
      Effect want = kEffects[i];
      if (i == kItalic && !e.italic) want = {"none", 0, 108};
      EXPECT_EQ(g[0], (Glyph{0, 0, 'A', 0, 0, 108})) << "START leaves plain 10 cpi";
      EXPECT_EQ(g[1], (Glyph{108, 0, 'X', 0, want.attrs, want.width}));
      EXPECT_EQ(g[2], (Glyph{108 + want.width, 0, 'Y', 0, 0, 108})) << "the off macro ends it";
      if (want.attrs & attr::kUnderline) {
        ASSERT_EQ(m.pages[0].underlines.size(), 1u);
        EXPECT_EQ(m.pages[0].underlines[0], (preview::Rule{108, 216, 0}));
      }
    }
  }
}

TEST(ExamplePrinters, EveryControlMovesThePaperOrSetsWhatItNames) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.dir);
    ExampleConfig cfg(e);
    const std::string start = cfg.Start() + "A";
    auto last = [&](const std::string& bytes) {
      PageModel m = cfg.Print(bytes);
      EXPECT_TRUE(m.warnings.empty()) << Shown(bytes) << ": " << m.warnings[0].text;
      return std::make_pair(m.pages.size(), m.pages.empty() || m.pages.back().glyphs.empty()
                                                ? Glyph{}
                                                : m.pages.back().glyphs.back());
    };
    auto [pages, g] = last(start + cfg.Ctl(kLineFeed) + "B");
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(g, (Glyph{0, 180, 'B', 0, 0, 108})) << "line feed";

    std::tie(pages, g) = last(start + cfg.Ctl(kFormFeed) + "B");
    EXPECT_EQ(pages, 2u) << "form feed";
    EXPECT_EQ(g, (Glyph{0, 0, 'B', 0, 0, 108})) << "form feed";

    std::tie(pages, g) = last(start + cfg.Ctl(kCharacterSet, "002") + "[");
    EXPECT_EQ(g.nation, e.characterSet ? 2 : 0) << "character set: Germany";

    std::tie(pages, g) = last(start + cfg.Ctl(kLineSpacing, "024") + "\r\nB");
    EXPECT_EQ(g.y, 24 * e.feedUnit) << "line spacing of 24 units";

    std::tie(pages, g) = last(start + cfg.Ctl(kMicroSpacing, "024") + "B");
    EXPECT_EQ(g, (Glyph{108, 24 * e.feedUnit, 'B', 0, 0, 108})) << "micro spacing of 24 units, once";

    std::tie(pages, g) = last(start + cfg.Ctl(kPageLength, "012") + Times(11, "\r\n") + "B");
    EXPECT_EQ(pages, 1u) << "page length of 12 lines";
    std::tie(pages, g) = last(start + cfg.Ctl(kPageLength, "012") + Times(12, "\r\n") + "B");
    EXPECT_EQ(pages, 2u) << "page length of 12 lines";
    EXPECT_EQ(g.y, 0);

    std::tie(pages, g) = last(start + cfg.On(4) + cfg.Ctl(kReset) + "B");
    EXPECT_EQ(g.attrs, e.reset ? 0 : attr::kBold) << "reset";

    PageModel m = cfg.Print(cfg.Start() + "caf\x82");
    EXPECT_EQ(Glyphs(m).size(), e.accentsAfterStart ? 4u : 3u) << "an accented letter after START";
  }
}

// As a user would: a letter typed in Screen mode with a bold and an underlined word, printed with the
// epson9 example; the page shows the words where the printer puts them.
TEST(ExamplePrinters, ALetterTypedAndPrintedByTarvex) {
  ExampleConfig cfg(kExamples[0]);
  tarvex_test::Harness& h = cfg.h;
  h.Type("Dear Sir,");
  h.Run("Enter");
  h.Type("this is ");
  h.Run("Esc F B O");
  h.Type("bold");
  h.Run("Esc F B F");
  h.Type(" and ");
  h.Run("Esc F U O");
  h.Type("underlined");
  h.Run("Esc F U F");
  h.Type(".");
  h.Run("Esc O P P");
  std::string printed = h.Printed();
  ASSERT_FALSE(printed.empty());

  PageModel m = cfg.Print(printed);
  EXPECT_TRUE(m.warnings.empty());
  ASSERT_EQ(m.pages.size(), 1u);
  const preview::Page& page = m.pages[0];
  const int32_t top = h.settings.topMargin * 180;
  const int32_t left = (h.settings.leftMargin - 1) * 108;
  std::string line1, line2;
  for (const Glyph& g : page.glyphs) {
    EXPECT_EQ(g.width, 108);
    ASSERT_TRUE(g.y == top || g.y == top + 180) << g.y;
    (g.y == top ? line1 : line2).push_back(static_cast<char>(g.ch));
  }
  EXPECT_EQ(line1, "DearSir,");
  EXPECT_EQ(line2, "thisisboldandunderlined.");
  auto at = [&](char ch, int32_t y) {
    for (const Glyph& g : page.glyphs)
      if (g.ch == ch && g.y == y) return g;
    return Glyph{};
  };
  EXPECT_EQ(at('D', top).x, left);
  EXPECT_EQ(at('b', top + 180), (Glyph{left + 8 * 108, top + 180, 'b', 0, attr::kBold, 108}));
  EXPECT_EQ(at('u', top + 180), (Glyph{left + 17 * 108, top + 180, 'u', 0, attr::kUnderline, 108}));
  EXPECT_EQ(at('.', top + 180).attrs, 0);
  ASSERT_EQ(page.underlines.size(), 1u);
  EXPECT_EQ(page.underlines[0], (preview::Rule{left + 17 * 108, left + 27 * 108, top + 180}));
}

}  // namespace
}  // namespace preview_test
