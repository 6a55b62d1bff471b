// Random keys through the whole program: nothing may crash, hang or break the document's invariants.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <random>
#include <string>

#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

constexpr std::array<std::string_view, 44> kKeys = {
    "a",      "b",       "Space",    "Enter",     "Bksp",      "Tab",       "Esc",       "Left",  "Right",
    "Up",     "Down",    "Home",     "End",       "PgUp",      "PgDn",      "Ctrl-PgUp", "Ctrl-PgDn",
    "Ctrl-Left", "Ctrl-Right", "Ins", "Del",     "F1",        "Shift-F1",  "Alt-F1",    "F2",    "F3",
    "Shift-F3", "F4",    "F5",       "Shift-F5",  "F6",        "y",         "n",         "O",     "F",
    "P",      "B",       "M",        "S",         "W",         "1",         "7",         "T",     "#130"};

struct Config {
  std::string_view name;
  std::string_view text;
};

TEST(Monkey, RandomKeysKeepTheDocumentSound) {
  testing_support::TempDir cwd;
  testing_support::InDirectory inside(cwd.path());
  ASSERT_TRUE(inside.entered());
  const Config configs[] = {
      {"screen", "SMODE= 3\r\nFSIZE= 100\r\nRITMG= 30\r\nTBPOS= 010,020\r\nBLDON= 027,069\r\nFFEED= 012\r\n"},
      {"file", "SMODE= 2\r\nLEFMG= 5\r\nRITMG= 20\r\nFSIZE= 100\r\n"},
      {"line", "SMODE= 1\r\nRITMG= 15\r\nTBPOS= 005,010\r\n"},
  };
  for (const Config& config : configs) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(config.name) + " seed " + std::to_string(seed));
      Harness h(config.text);
      h.printer.SetStallTimeout(10);
      h.Start();
      std::mt19937 random(seed);
      std::string script;
      for (int i = 0; i < 20000 && !h.session.quit; ++i) {
        script = kKeys[random() % kKeys.size()];
        h.Run(script);
        ASSERT_GE(h.doc.lineCount, 1);
        ASSERT_LE(h.doc.lineCount, h.doc.capacity);
        ASSERT_GE(h.cursor.currentLine, 1);
        ASSERT_LE(h.cursor.currentLine, h.doc.lineCount);
        ASSERT_GE(h.cursor.cursorRow, h.modes.windowTop);
        ASSERT_LE(h.cursor.cursorRow, 22);
        ASSERT_GE(h.cursor.cursorPos, 1);
      }

    }
  }
}

}  // namespace
}  // namespace tarvex_test
