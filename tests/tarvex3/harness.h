// A headless run of tarvex3: the real program with scripted keys and a temporary VARN directory. Every
// record is created once here, in the same order as in main.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/environment.h"
#include "console/pure/headless.h"
#include "console/pure/windows.h"
#include "tarvex3/frontend.h"
#include "tests/support/cp437_text.h"
#include "tests/support/temp_dir.h"

namespace tarvex3_test {

inline constexpr std::string_view kNoConfig = "\x01none";
// As the value of a variable: set, and empty ("" leaves the variable out).
inline constexpr std::string_view kEmpty = "\x01empty";

class Harness {
 public:
  // `config`: the VARN.CFG to write into the VARN directory, or kNoConfig for none. `env` replaces or adds
  // variables; a variable given as "" is left out (so {"VARN", ""} runs without VARN), one given as kEmpty
  // is set to "".
  explicit Harness(std::string_view config = "", std::map<std::string, std::string> env = {});

  // Runs the program with these arguments and keys (the first key answers the banner) until the script
  // is used up or the program ends.
  void Start(std::string_view script = "Space", std::vector<std::string> args = {});
  // More keys for a program waiting on its main screen.
  void Run(std::string_view script);

  std::string Row(int row) const { return con.screen().Row(row + 1); }        // screen rows from 0
  std::string Text(int row, int col, int count) const { return con.screen().Text(row + 1, col + 1, count); }
  uint8_t Attr(int row, int col) const { return con.screen().At(row + 1, col + 1).attr; }

  testing_support::TempDir dir;
  console::Environment env;
  console::HeadlessConsole con;
  console::TextWindows windows;
  tarvex3::KeyboardState keyboard;
  tarvex3::FrontEndSettings settings{};
  tarvex3::ColourTable colours{};
  tarvex3::StartupState startup;
  tarvex3::ScreenWindows screenWindows;
  tarvex3::MenuState menus;
  tarvex3::FrontEnd fe;
};

using testing_support::Cp437;

}  // namespace tarvex3_test
