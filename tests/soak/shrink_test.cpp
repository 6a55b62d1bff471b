// The shrinker on synthetic faults: a predicate over the keys and the configuration's lines stands for the
// program, and ends its run in the way a real fault would.
#include "tests/soak/shrink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/soak/fault_report.h"
#include "tests/soak/trial.h"

namespace tarvex_soak {
namespace {

enum class Ending { Invariant, UncaughtException, Abort };

// The fault needs the keys T, R and L in that order and the configuration's TBPOS line; T and R alone, without
// the L, end in another kind of fault, which must not count as the same.
TrialOutcome FakeProgram(const SessionPlan& plan, Ending ending) {
  const bool tabs = plan.files[0].second.find("TBPOS") != std::string::npos;
  NoteKeyRead();  // the key that answers the banner
  size_t matched = 0;
  int read = 1;
  for (const std::string& key : plan.keys) {
    NoteKeyRead();
    ++read;
    if (matched < 3 && key == std::string(1, "TRL"[matched])) ++matched;
    if (matched == 3 && tabs) {
      switch (ending) {
        case Ending::Invariant: return {"cursorCol " + std::to_string(read) + " out of step", read};
        case Ending::UncaughtException: throw std::length_error("basic_string::_M_replace_aux");
        case Ending::Abort: std::abort();
      }
    }
  }
  if (matched == 2) throw std::out_of_range("ruler column");
  return {"", read};
}

TEST(Shrink, ReducesARunToWhatItsFaultNeedsWhateverItEndsIn) {
  SessionPlan plan;
  plan.files = {{"VARN.CFG", "SMODE= 3\r\nLEFMG= 5\r\nTBPOS= 010,\r\nNOLIN= 20\r\nFSIZE= 100\r\n"},
                {"DOC.TXT", "one\r\ntwo\r\n"}};
  const std::vector<std::string> noise = {"Esc", "O", "Enter", "a", "Left", "F5", "T", "Bksp", "Tab"};
  for (int i = 0; i < 120; ++i) plan.keys.push_back(noise[static_cast<size_t>(i * 7 % 9)]);
  plan.keys.insert(plan.keys.begin() + 30, "R");
  plan.keys.insert(plan.keys.begin() + 70, "L");  // the fault comes here; the 50 keys after it play no part
  for (int i = 0; i < 50; ++i) plan.keys.push_back(noise[static_cast<size_t>(i % 9)]);

  struct Case {
    const char* name;
    Ending ending;
    const char* kind;
  };
  const Case cases[] = {
      {"broken invariant", Ending::Invariant, "cursorCol "},
      {"uncaught exception", Ending::UncaughtException, "uncaught std::length_error: basic_string::_M_replace_aux"},
      {"abort", Ending::Abort, "abort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanTrial run = [&c](const SessionPlan& p) {
      return RunInChild([&] { return FakeProgram(p, c.ending); }, 10);
    };
    const TrialOutcome first = run(plan);
    ASSERT_EQ(FaultKind(first.fault), c.kind);
    EXPECT_EQ(first.keysRead, 72);  // the banner's key and the 71 keys up to the L

    const SessionPlan smaller = Shrink(plan, first, run);
    EXPECT_EQ(smaller.keys, (std::vector<std::string>{"T", "R", "L"}));
    EXPECT_EQ(smaller.files[0].second, "TBPOS= 010,\r\n");
    EXPECT_EQ(smaller.files[1].second, "");
    EXPECT_EQ(FaultKind(run(smaller).fault), c.kind);
  }
}

}  // namespace
}  // namespace tarvex_soak
