/*
 * Checks three path rules: how a directory is resolved against the running program's own, which
 * directory's prefix is chosen for a setup file, and where the user's configuration directory
 * lies. Non-empty results end in exactly one slash, so a file name can be appended directly.
 * Variables come from Environment::Fixed, so the real HOME has no effect on the expected values.
 */
#include "console/platform/setup_dirs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace console {
namespace {

TEST(SetupDirs, TheInstalledDirectoryIsFoundFromTheProgramsOwn) {
  // The expected paths are derived from the running binary, as its location depends on the build.
  // For a binary in /b/t, "../share/x/" must give "/b/share/x/", with the ".." folded away.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string own = std::filesystem::path(program).parent_path().string();
  const std::string parent = std::filesystem::path(own).parent_path().string();
  EXPECT_EQ(DirectoryBesideProgram("."), own + "/");
  EXPECT_EQ(DirectoryBesideProgram("../share/x/"), parent + "/share/x/");
  EXPECT_EQ(DirectoryBesideProgram("/usr/share/x"), "/usr/share/x/");
  EXPECT_EQ(DirectoryBesideProgram("/usr/bin/../share/./x/"), "/usr/share/x/");
}

// The user's directory when it holds the file, else the installed one when it does, else the current one.
TEST(SetupDirs, TheUsersDirectoryThenTheInstalledOne) {
  testing_support::TempDir root;
  const std::string home = root.File("home");
  const std::string installed = root.File("installed");
  std::filesystem::create_directories(home + "/.config/app");
  std::filesystem::create_directories(installed);
  const SetupPlaces places = {"app", installed};
  const Environment env = Environment::Fixed({{"HOME", home}});
  const std::string user = home + "/.config/app/";

  // Both directories exist by now, but neither holds the file, so existence alone must not select
  // one.
  EXPECT_EQ(DefaultSetupPrefix(env, places, "A.CFG"), "");
  root.Write("installed/A.CFG", "x");
  EXPECT_EQ(DefaultSetupPrefix(env, places, "A.CFG"), installed + "/");
  root.Write("home/.config/app/a.cfg", "x");  // in any letter case
  // The installed copy is still there, so this proves precedence.
  EXPECT_EQ(DefaultSetupPrefix(env, places, "A.CFG"), user);
  EXPECT_EQ(DefaultSetupPrefix(Environment::Fixed({}), places, "A.CFG"), installed + "/");  // no HOME
  EXPECT_EQ(DefaultSetupPrefix(env, places, "B.CFG"), "");
}

// An empty or relative XDG_CONFIG_HOME falls back to HOME: "cfg" with "/home/u" gives
// "/home/u/.config/app/". An empty HOME gives "", not "/.config/app/".
TEST(SetupDirs, TheUsersConfigurationDirectory) {
  struct Case {
    std::map<std::string, std::string> vars;
    std::string dir;
  } cases[] = {
      {{{"HOME", "/home/u"}}, "/home/u/.config/app/"},
      {{{"HOME", "/home/u/"}}, "/home/u/.config/app/"},
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/app/"},
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg/"}}, "/cfg/app/"},
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}}, "/home/u/.config/app/"},
      {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}}, "/home/u/.config/app/"},
      {{{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/app/"},
      {{{"HOME", ""}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Names the failing row by its variables.
    std::string given;
    for (const auto& [name, value] : c.vars) given += name + "=" + value + " ";
    EXPECT_EQ(UserConfigDirectory(Environment::Fixed(c.vars), "app"), c.dir) << given;
  }
}

}  // namespace
}  // namespace console
