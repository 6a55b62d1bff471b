// A headless run of tarvex: the real program with scripted keys, a temporary VARN directory and a printer
// file. Every record is created once here, in the same order as in main.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "console/platform/environment.h"
#include "console/platform/printer.h"
#include "console/pure/headless.h"
#include "tarvex/core/program.h"
#include "tarvex/frame/startup.h"
#include "tests/support/cp437_text.h"
#include "tests/support/temp_dir.h"

namespace tarvex_test {

// The configuration most tests start with: defaults, nothing printed at start.
inline constexpr std::string_view kPlainConfig = "Tests use the defaults.\r\n";

class Harness {
 public:
  // `config`: the VARN.CFG to write, or nullopt-like "\x01none" for no file at all.
  explicit Harness(std::string_view config = kPlainConfig, std::map<std::string, std::string> extraEnv = {});
  // As the program ends: its document's lock file goes (a test may have opened a file outside its directory).
  ~Harness();

  // Starts the program with the keys of `script` (the first one answers "Press any key to continue") and
  // runs until the script is used up.
  void Start(std::string_view script = "Space", std::string_view commandTail = "");
  // More keys for the running program.
  void Run(std::string_view script);
  void Type(std::string_view text);

  std::string Row(int row) const { return con.screen().Row(row); }
  std::string Text(int row, int col, int count) const { return con.screen().Text(row, col, count); }
  uint8_t Attr(int row, int col) const { return con.screen().At(row, col).attr; }
  std::string Printed() const { return dir.Read("LPT1.PRN"); }
  // The first invariant of the document and the cursor that does not hold, described; empty when all hold.
  // They hold whenever the main loop waits for a key.
  std::string BrokenInvariant() const;

  // Called before every turn of the main loop when set (a test can watch the program between commands).
  std::function<void()> beforeEachTurn;

  testing_support::TempDir dir;
  console::Environment env;
  console::HeadlessConsole con;
  console::PrinterChannel printer;
  tarvex::Settings settings;
  tarvex::ModeState modes;
  tarvex::Document doc;
  tarvex::Cursor cursor;
  tarvex::BlockState block;
  tarvex::SearchSettings search;
  tarvex::PrinterState printerState;
  tarvex::Session session;
  tarvex::MenuState menus;
  tarvex::Pen pen;
  tarvex::Program p;
  // An index or length error inside a command ends the test run at the throw (tests of the trap itself
  // set Trapped, as users run).
  tarvex::IndexErrors indexErrors = tarvex::IndexErrors::Fatal;

 private:
  void RunMainLoop();
};

inline constexpr std::string_view kNoConfig = "\x01none";
// As the value of an extra variable: the variable is not set at all (kUnset for VARN runs without it).
inline constexpr std::string_view kUnset = "\x01unset";

// Where two screens differ (the first row, or the cursor), for failure messages; empty when equal.
std::string ScreenDifference(const console::Screen& a, const console::Screen& b);

using testing_support::Cp437;

}  // namespace tarvex_test
