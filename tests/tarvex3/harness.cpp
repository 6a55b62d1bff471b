/*
 * Builds a complete tarvex3 front end on a headless console and drives it with scripted keys.
 * Start runs the program from its beginning and Run continues the same instance from the main
 * screen, so Start has to come first. Both swallow ScriptEnd: a script that runs out leaves
 * screen, menus and settings as they stood, ready for a test to inspect.
 */
#include "tests/tarvex3/harness.h"

#include <stdexcept>

#include "tarvex3/main_screen.h"

namespace tarvex3_test {

namespace {
std::map<std::string, std::string> Variables(const testing_support::TempDir& dir,
                                             std::map<std::string, std::string> extra) {
  std::map<std::string, std::string> vars = {{"VARN", dir.path() + "/"}};
  for (auto& [k, v] : extra) vars[k] = v;
  // Empty values are erased before kEmpty turns into an empty string; in the other order those
  // variables would be lost too.
  for (auto it = vars.begin(); it != vars.end();) it = it->second.empty() ? vars.erase(it) : std::next(it);
  for (auto& [name, value] : vars)
    if (value == kEmpty) value.clear();
  return vars;
}
}  // namespace

Harness::Harness(std::string_view config, std::map<std::string, std::string> extraEnv)
    : env(console::Environment::Fixed(Variables(dir, std::move(extraEnv)))),
      windows(con.screen()),
      fe{con, env, windows, keyboard, settings, colours, startup, screenWindows, menus} {
  if (config != kNoConfig) dir.Write("VARN.CFG", config);
}

void Harness::Start(std::string_view script, std::vector<std::string> args) {
  con.Keys(script);
  try {
    tarvex3::RunFrontEnd(fe, args);
  } catch (const console::ScriptEnd&) {
  }
}

void Harness::Run(std::string_view script) {
  if (startup.phase != tarvex3::Phase::MainScreen) throw std::logic_error("the program is not on its main screen");
  con.Keys(script);
  try {
    tarvex3::MainKeyLoop(fe);
    tarvex3::EndFrontEnd(fe);
  } catch (const console::ScriptEnd&) {
  }
}
}  // namespace tarvex3_test
