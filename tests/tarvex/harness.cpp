#include "tests/tarvex/harness.h"

#include <stdexcept>

#include "tarvex/frame/startup.h"

namespace tarvex_test {

namespace {
std::map<std::string, std::string> Variables(const testing_support::TempDir& dir,
                                             std::map<std::string, std::string> extra) {
  std::map<std::string, std::string> vars = {
      {"VARN", dir.path() + "/"},
      {"VARN_LPT1", dir.File("LPT1.PRN")},
      {"VARN_LPT2", dir.File("LPT2.PRN")},
      {"VARN_LPT3", dir.File("LPT3.PRN")},
      {"COMSPEC", "/bin/sh"},
  };
  for (auto& [k, v] : extra) vars[k] = v;
  return vars;
}
}  // namespace

Harness::Harness(std::string_view config, std::map<std::string, std::string> extraEnv)
    : env(console::Environment::Fixed(Variables(dir, std::move(extraEnv)))),
      printer(env),
      p{con, env, printer, settings, modes, doc, cursor, block, search, printerState, session, menus, pen} {
  if (config != kNoConfig) dir.Write("VARN.CFG", config);
}

void Harness::RunMainLoop() {
  try {
    tarvex::MainLoop(p, indexErrors);
  } catch (const console::ScriptEnd&) {
  }
}

void Harness::Start(std::string_view script, std::string_view commandTail) {
  con.Keys(script);
  try {
    tarvex::Startup(p, commandTail);
  } catch (const console::ScriptEnd&) {
    return;
  }
  RunMainLoop();
}

void Harness::Run(std::string_view script) {
  con.Keys(script);
  RunMainLoop();
}

void Harness::Type(std::string_view text) {
  con.Text(text);
  RunMainLoop();
}

std::string ScreenDifference(const console::Screen& a, const console::Screen& b) {
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      if (a.At(row, col) == b.At(row, col)) continue;
      return "row " + std::to_string(row) + " col " + std::to_string(col) + ": [" + a.Row(row) + "] vs [" +
             b.Row(row) + "] attr " + std::to_string(a.At(row, col).attr) + " vs " +
             std::to_string(b.At(row, col).attr);
    }
  }
  if (a.cursorRow != b.cursorRow || a.cursorCol != b.cursorCol || a.cursorVisible != b.cursorVisible ||
      a.cursorShape != b.cursorShape)
    return "cursor " + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorCol) + " visible " +
           std::to_string(a.cursorVisible) + " vs " + std::to_string(b.cursorRow) + "," +
           std::to_string(b.cursorCol) + " visible " + std::to_string(b.cursorVisible);
  return {};
}

}  // namespace tarvex_test
