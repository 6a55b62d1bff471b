// Random editing sessions, menus included: after any of them, undoing every step gives the document it
// started with and redoing every step the one it ended with, the cursor sound at every step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/soak/random_keys.h"
#include "tests/tarvex/harness.h"
#include "tests/tarvex/session_document.h"

namespace tarvex_test {
namespace {

struct Config {
  std::string_view name;
  std::string_view text;
};

// Margins that make the main loop pad lines, tabs, a small capacity that commands run into, both modes.
constexpr Config kConfigs[] = {
    {"screen", "SMODE= 3\r\nFSIZE= 60\r\nRITMG= 30\r\nTBPOS= 010,020\r\nBLDON= 027,069\r\n"},
    {"file", "SMODE= 2\r\nLEFMG= 5\r\nRITMG= 20\r\nFSIZE= 60\r\nCHCAR= 027,082,NNN\r\n"},
};
constexpr unsigned kRunsPerConfig = 40;
constexpr int kKeysPerRun = 3000;

// Without the blanks at the ends of lines: those the main loop pads a line with up to the left margin, as the
// cursor visits it, are no change of the document (the fingerprint of changes leaves them out too).
std::vector<std::string> Comparable(std::vector<std::string> lines) {
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<std::string> Text(const Harness& h) {
  std::vector<std::string> lines;
  for (int n = 1; n <= h.doc.lineCount; ++n) lines.emplace_back(h.doc.lines.View(static_cast<size_t>(n)));
  return lines;
}

// The keys of a session: any of the random mix but the quit dialogue's and the command shell's.
std::string Script(std::mt19937& random) {
  const RandomKeys mix;
  std::string script;
  for (int i = 0; i < kKeysPerRun;) {
    const std::string_view key = mix.Next(random);
    if (key == "Q" || key == "Shift-F2") continue;
    (script += key) += ' ';
    ++i;
  }
  return script;
}

TEST(UndoSessions, UndoingEverythingGivesTheStartAndRedoingItTheEnd) {
  unsigned checked = 0;
  for (const Config& config : kConfigs) {
    for (unsigned seed = 1; seed <= kRunsPerConfig; ++seed) {
      SCOPED_TRACE(std::string(config.name) + " seed " + std::to_string(seed));
      std::mt19937 random(seed);
      Harness h(config.text, {{"VARN", "./"}});
      testing_support::InDirectory inside(h.dir.path());
      ASSERT_TRUE(inside.entered());
      h.dir.Write("DOC.TXT", kSessionDocument);
      h.printer.SetStallTimeout(10);

      std::vector<std::string> start;
      bool turnBegun = false;
      h.beforeEachTurn = [&] {
        if (!turnBegun && start.empty()) start = Text(h);
        turnBegun = true;
      };
      h.Start("Space " + Script(random), "DOC.TXT");
      ASSERT_FALSE(start.empty());
      // Back to the main loop: out of whatever box or menu the keys left open, and out of Line mode.
      auto toMainLoop = [&] {
        for (int tries = 0; tries < 40 && !turnBegun; ++tries) h.Run("Esc");
      };
      turnBegun = false;
      toMainLoop();
      if (h.modes.mode == tarvex::kLineMode) {
        turnBegun = false;
        h.Run("Esc O M S");
        toMainLoop();
      }
      if (h.session.quit) continue;  // the keys found another way into the quit dialogue
      ++checked;
      ASSERT_TRUE(turnBegun) << "the program is back in its main loop";
      ASSERT_NE(h.modes.mode, tarvex::kLineMode);
      ASSERT_EQ(h.BrokenInvariant(), "");
      const std::vector<std::string> end = Text(h);

      // Each key until one beeps: nothing is left to take back (or do again).
      auto everyStep = [&](std::string_view key) {
        size_t steps = 0;
        while (steps < 20000) {
          const size_t tones = h.con.tones.size();
          h.Run(key);
          if (h.con.tones.size() > tones) break;
          ++steps;
          EXPECT_EQ(h.BrokenInvariant(), "") << "after " << key << " " << steps;
        }
        return steps;
      };
      const size_t undone = everyStep("Ctrl-Z");
      EXPECT_EQ(Comparable(Text(h)), Comparable(start)) << undone << " steps undone";
      const size_t redone = everyStep("Ctrl-Y");
      EXPECT_EQ(redone, undone);
      EXPECT_EQ(Text(h), end);
    }
  }
  EXPECT_GE(checked, kRunsPerConfig) << "too few sessions ended in the main loop";
}

}  // namespace
}  // namespace tarvex_test
