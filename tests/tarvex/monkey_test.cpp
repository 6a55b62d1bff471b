// Random keys through the whole program: nothing may crash, hang or break the document's invariants.
//
// The keys of a run are given to the program as one script, so that they reach into every menu, dialogue,
// search and box; the invariants are checked each time the main loop waits for its next key. When the keys
// end the program (the quit dialogue), it starts again on the keys that are left.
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

constexpr Config kConfigs[] = {
    {"screen", "SMODE= 3\r\nFSIZE= 100\r\nRITMG= 30\r\nTBPOS= 010,020\r\nBLDON= 027,069\r\nFFEED= 012\r\n"},
    {"file", "SMODE= 2\r\nLEFMG= 5\r\nRITMG= 20\r\nFSIZE= 100\r\nCHCAR= 027,082,NNN\r\n"},
    {"line", "SMODE= 1\r\nRITMG= 15\r\nTBPOS= 005,010\r\nNLQON= 027,120,001\r\n"},
};
constexpr int kRunsPerConfig = 8;
constexpr int kKeysPerRun = 5000;

std::string Script(const std::vector<std::string_view>& keys, size_t from) {
  std::string script;
  for (size_t i = from; i < keys.size(); ++i) (script += keys[i]) += ' ';
  return script;
}

TEST(Monkey, RandomKeysKeepTheDocumentSound) {
  const RandomKeys mix;
  for (const Config& config : kConfigs) {
    for (unsigned seed = 1; seed <= kRunsPerConfig; ++seed) {
      std::mt19937 random(seed);
      std::vector<std::string_view> keys;
      for (int i = 0; i < kKeysPerRun; ++i) keys.push_back(mix.Next(random));

      size_t start = 0;  // the first key of this start of the program
      while (start < keys.size()) {
        SCOPED_TRACE(std::string(config.name) + " seed " + std::to_string(seed) + " from key " +
                     std::to_string(start));
        Harness h(config.text, {{"VARN", "./"}});
        testing_support::InDirectory inside(h.dir.path());
        ASSERT_TRUE(inside.entered());
        h.dir.Write("DOC.TXT", kSessionDocument);
        h.printer.SetStallTimeout(10);

        bool turnBegun = false;
        std::string broken;
        int brokenAfter = 0;  // keys read before the invariant was found broken
        h.beforeEachTurn = [&] { turnBegun = true; };
        h.con.onShow = [&](const console::Screen&) {
          if (!turnBegun || !broken.empty()) return;
          turnBegun = false;
          broken = h.BrokenInvariant();
          brokenAfter = h.con.keysRead;
        };
        // One script from the banner on, so that no box at start-up is cut short.
        h.Start("Space " + Script(keys, start), "DOC.TXT");

        // The first key read answered the banner.
        const size_t used = static_cast<size_t>(h.con.keysRead - 1);
        if (!broken.empty()) {
          const size_t last = start + static_cast<size_t>(brokenAfter - 1);
          std::string recent;
          for (size_t i = last > start + 40 ? last - 40 : start; i < last; ++i) (recent += keys[i]) += ' ';
          FAIL() << broken << " after key " << last << "; the keys before it: " << recent;
        }
        if (!h.session.quit) break;
        start += used;
      }
    }
  }
}

}  // namespace
}  // namespace tarvex_test
