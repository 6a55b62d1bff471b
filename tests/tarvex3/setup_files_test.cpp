// Where the configuration file is found: VARN when it is set, else the user's configuration directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tarvex3/startup.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

// Finds out which configuration file start-up reads by planting four of them, each with its own
// RITMG value, and looking at the right margin that comes out. The files lie in a user
// configuration directory, a VARN directory and the current directory, and each case changes only
// the environment and the arguments. The path, the error code and the margin are checked together,
// so a right path with the wrong file behind it still fails.
TEST(SetupFiles, VarnWinsElseTheUsersConfigurationDirectory) {
  testing_support::TempDir root;
  const std::string home = root.File("home");
  std::filesystem::create_directories(home + "/.config/tarvex");
  std::filesystem::create_directories(root.File("varn"));
  std::filesystem::create_directories(root.File("cwd"));
  root.Write("home/.config/tarvex/VARN.CFG", "RITMG  71\r\n");
  root.Write("home/.config/tarvex/office.cfg", "RITMG  72\r\n");
  root.Write("varn/VARN.CFG", "RITMG  73\r\n");
  root.Write("cwd/VARN.CFG", "RITMG  74\r\n");
  const std::string user = home + "/.config/tarvex/";
  struct Case {
    std::string_view name;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    // Left empty in the VARN case, whose expected path is worked out in the loop from the
    // temporary directory.
    std::string configPath;
    uint16_t configError;
    // 71 to 74 name the file that was read; 78 is the margin left when none could be opened.
    uint16_t rightMargin;
  } cases[] = {
      {"HOME's .config", {{"HOME", home}}, {}, user + "VARN.CFG", 0, 71},
      {"/C= there, its name in any case", {{"HOME", home}}, {"/c=Office"}, user + "OFFICE.CFG", 0, 72},
      {"/C= not there: the current directory", {{"HOME", home}}, {"/C=other"}, "OTHER.CFG", 2, 78},
      {"VARN set", {{"HOME", home}, {"VARN", root.File("varn/")}}, {}, "", 0, 73},
      {"VARN set and empty: the current directory", {{"HOME", home}, {"VARN", std::string(kEmpty)}}, {}, "VARN.CFG", 0,
       74},
      {"no HOME: the current directory", {}, {}, "VARN.CFG", 0, 74},
  };
  // Bare names such as VARN.CFG are looked up from here, which is how the file with 74 is reached.
  testing_support::InDirectory inside(root.File("cwd"));
  ASSERT_TRUE(inside.entered());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    std::map<std::string, std::string> env = c.env;
    if (!env.contains("VARN")) env["VARN"] = "";  // not set
    Harness h(kNoConfig, env);
    h.Start("", c.args);
    // VARN's prefix is used as the Parts have it: upper-cased with the name, found on disk in any case.
    const std::string expected = c.configPath.empty() ? tarvex3::UpperCase(root.File("varn/VARN.CFG")) : c.configPath;
    EXPECT_EQ(h.startup.configPath, expected);
    EXPECT_EQ(h.startup.configError, c.configError);
    EXPECT_EQ(h.settings.rightMargin, c.rightMargin);
  }
}

}  // namespace
}  // namespace tarvex3_test
