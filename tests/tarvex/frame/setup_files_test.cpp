// Where VARN.CFG and VARN.MAC are found: VARN when it is set, else the user's configuration directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tarvex/printer/effects.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

// A file tree with a configuration in each place; each sets its own left margin.
class Places {
 public:
  // The margins differ, so the margin a program ends up with tells which of the files it has read.
  // One file has its name in lower case, and the last directory holds no configuration at all.
  Places() {
    Put("home/.config/tarvex/VARN.CFG", "LEFMG= 5\r\n");
    Put("xdg/tarvex/VARN.CFG", "LEFMG= 6\r\n");
    Put("varn/VARN.CFG", "LEFMG= 7\r\n");
    Put("cwd/VARN.CFG", "LEFMG= 8\r\n");
    Put("lower/.config/tarvex/varn.cfg", "LEFMG= 9\r\n");
    std::filesystem::create_directories(Path("nothing"));
  }
  std::string Path(const std::string& name) const { return root_.File(name); }
  // Makes the directories on the way first, so a test can put a file anywhere in the tree.
  void Put(const std::string& name, std::string_view bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    root_.Write(name, bytes);
  }

 private:
  testing_support::TempDir root_;
};

TEST(SetupFiles, VarnWinsElseTheUsersConfigurationDirectory) {
  Places places;
  // Ends in a slash, so the names below can be appended to it directly.
  const std::string root = places.Path("");
  // kUnset is not the same as an empty value: without VARN the user's directories are searched,
  // while an empty VARN means the current directory.
  struct Case {
    std::string_view name;
    std::map<std::string, std::string> env;
    std::string configPath;  // under the root, or as it is when it names no directory
    int leftMargin;
  } cases[] = {
      {"HOME's .config", {{"VARN", std::string(kUnset)}, {"HOME", root + "home"}}, "home/.config/tarvex/VARN.CFG", 5},
      {"HOME with a slash", {{"VARN", std::string(kUnset)}, {"HOME", root + "home/"}}, "home/.config/tarvex/VARN.CFG", 5},
      {"XDG_CONFIG_HOME",
       {{"VARN", std::string(kUnset)}, {"HOME", root + "home"}, {"XDG_CONFIG_HOME", root + "xdg"}},
       "xdg/tarvex/VARN.CFG", 6},
      {"a relative XDG_CONFIG_HOME is passed over",
       {{"VARN", std::string(kUnset)}, {"HOME", root + "home"}, {"XDG_CONFIG_HOME", "xdg"}},
       "home/.config/tarvex/VARN.CFG", 5},
      {"an empty XDG_CONFIG_HOME is passed over",
       {{"VARN", std::string(kUnset)}, {"HOME", root + "home"}, {"XDG_CONFIG_HOME", ""}},
       "home/.config/tarvex/VARN.CFG", 5},
      {"the file's name in lower case", {{"VARN", std::string(kUnset)}, {"HOME", root + "lower"}},
       "lower/.config/tarvex/VARN.CFG", 9},
      {"no configuration of the user's: the current directory",
       {{"VARN", std::string(kUnset)}, {"HOME", root + "nothing"}}, "/VARN.CFG", 8},
      {"no HOME: the current directory", {{"VARN", std::string(kUnset)}}, "/VARN.CFG", 8},
      {"VARN set", {{"VARN", root + "varn/"}, {"HOME", root + "home"}}, "varn/VARN.CFG", 7},
      {"VARN set and empty: the current directory", {{"VARN", ""}, {"HOME", root + "home"}}, "/VARN.CFG", 8},
  };
  // Its file sets margin 8, so a program that wrongly fell back to the current directory would
  // show 8 instead of the margin expected.
  testing_support::InDirectory inside(places.Path("cwd"));
  ASSERT_TRUE(inside.entered());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Harness h(kNoConfig, c.env);
    h.Start();
    // A leading slash marks a path expected without any directory: "/VARN.CFG" stands for plain
    // "VARN.CFG", while the others go under the root.
    const std::string expected = c.configPath.front() == '/' ? c.configPath.substr(1) : root + c.configPath;
    EXPECT_EQ(h.settings.configPath, expected);
    EXPECT_EQ(h.settings.leftMargin, c.leftMargin);
    // The Load config box offers the path found.
    h.Run("Esc O L");
    // One cell more than the path, expected blank, so a longer name in the box fails too.
    EXPECT_EQ(h.Text(18, 7, static_cast<int>(expected.size()) + 1), expected + " ");
  }
}

TEST(SetupFiles, NothingFoundIsTheCurrentDirectoryWithItsError) {
  Places places;
  testing_support::InDirectory inside(places.Path("nothing"));
  ASSERT_TRUE(inside.entered());
  Harness h(kNoConfig, {{"VARN", std::string(kUnset)}, {"HOME", places.Path("nothing")}});
  // With no keys to read, the run stops at the first wait for one. Startup therefore throws
  // instead of returning, and the error is still on the screen to be checked.
  h.con.Keys("");
  EXPECT_THROW(tarvex::Startup(h.p, ""), console::ScriptEnd);
  EXPECT_EQ(h.settings.configPath, "VARN.CFG");
  EXPECT_EQ(h.Text(19, 24, 30), "Error trying to read VARN.CFG ");
}

// VARN.MAC is read from the directory VARN.CFG was found in, not from the current directory.
TEST(SetupFiles, TheMacroLibraryBesideTheConfigurationFound) {
  Places places;
  // The same macro has another value in each place, so the text it inserts shows which library was
  // read.
  places.Put("home/.config/tarvex/VARN.MAC", "WIDE= 014\r\n");
  places.Put("cwd/VARN.MAC", "WIDE= 015\r\n");
  testing_support::InDirectory inside(places.Path("cwd"));
  ASSERT_TRUE(inside.entered());
  Harness h(kNoConfig, {{"VARN", std::string(kUnset)}, {"HOME", places.Path("home")}});
  h.Start();
  h.con.Keys("W I D E Enter");
  tarvex::NamedMacroCommand(h.p);
  // The four blanks come from margin 5 of the configuration under home; the one in the current
  // directory would give seven. The literal is split after \x18 because a hex escape would
  // otherwise take in the digits 014 as well.
  EXPECT_EQ(h.doc.lines[1], "    " + std::string(1, tarvex::kEffectMarker) + "\x18" "014" + tarvex::kEffectMarker);
}

}  // namespace
}  // namespace tarvex_test
