// A configuration file of any size is read line by line: no failure, and the entries in it apply.
#include <gtest/gtest.h>

#include <string>

#include "tarvex3/config.h"
#include "tarvex3/settings.h"
#include "tests/support/temp_dir.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// `n` bytes of comment lines.
std::string Comments(size_t n) {
  const std::string line = std::string(62, '#') + "\r\n";
  std::string out;
  out.reserve(n);
  while (out.size() + line.size() <= n) out += line;
  const size_t rest = n - out.size();
  if (rest >= 2) out += std::string(rest - 2, '#') + "\r\n";
  if (rest == 1) out += "\n";
  return out;
}

TEST(LargeConfig, ReadLineByLineWhateverItsSize) {
  const std::string first = "RITMG  70\r\n";
  // The limit falls inside "TOPMG  34": the line it cuts is dropped, and so is everything after it.
  const std::string cut = "TOPMG  34\r\nNOLIN  60\r\n";
  struct Case {
    std::string_view name;
    std::string bytes;
    uint16_t rightMargin, topMargin, mainMenuFg;
  } cases[] = {
      {"17 MiB of comments between the entries",
       first + Comments((64 << 10) - first.size() - 4) + "COL03  14\r\n" + Comments(17 * kMiB) + "TOPMG  3\r\n", 70,
       3, 14},
      {"an entry with a comment of 17 MiB", "RITMG  70 / " + std::string(17 * kMiB, 'x') + "\r\nTOPMG  3", 70, 3, 1},
      {"past the limit", first + Comments(tarvex3::kMaxConfigBytes - first.size() - 8) + cut, 70, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    testing_support::TempDir dir;
    const std::string path = dir.Write("VARN.CFG", c.bytes);
    tarvex3::FrontEndSettings settings{};
    tarvex3::ColourTable colours{};
    tarvex3::SetDefaultSettings(settings);
    tarvex3::SetDefaultColours(colours);
    EXPECT_EQ(tarvex3::ReadFrontEndConfig(path, settings, colours), 0);
    EXPECT_EQ(settings.rightMargin, c.rightMargin);
    EXPECT_EQ(settings.topMargin, c.topMargin);
    EXPECT_EQ(settings.linesPerPage, 54);
    EXPECT_EQ(colours.mainMenuColours.fg, c.mainMenuFg);
  }
}

TEST(LargeConfig, SeventeenMiBStartWithoutTheErrorBox) {
  Harness h("RITMG  70\r\n" + Comments(17 * kMiB));
  h.Start("Space");
  EXPECT_EQ(h.startup.configError, 0);
  EXPECT_EQ(h.settings.rightMargin, 70);
  EXPECT_EQ(h.Row(19), Cp437("║") + std::string(78, ' ') + Cp437("║"));  // where the box would be
}

}  // namespace
}  // namespace tarvex3_test
