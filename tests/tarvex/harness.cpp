#include "tests/tarvex/harness.h"

#include <stdexcept>

#include "console/cp437.h"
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
    tarvex::MainLoop(p);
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

std::string Cp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; extra = 2; }
    else { cp = c & 0x07; extra = 3; }
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    i += 1 + extra;
    int byte = cp < 0x80 ? static_cast<int>(cp) : console::UnicodeToCp437(cp);
    if (byte < 0) throw std::invalid_argument("no CP437 byte for a glyph in the expectation");
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace tarvex_test
