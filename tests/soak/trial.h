// A trial: one run of a plan in a child process of its own, so that whatever fault it ends in (a broken
// invariant, an uncaught exception, a crash signal, a sanitizer error, a hang) ends only the child and can be
// told from the others. The shrinker runs its candidates so.
#pragma once

#include <functional>
#include <string>

namespace tarvex_soak {

struct TrialOutcome {
  std::string fault;  // what the run ended in, described; empty when it broke nothing
  int keysRead = 0;   // by the program when the fault came (the key that answers the banner included)
};

// Runs `body` in a child process with the trial fault handlers (InstallTrialFaultHandlers) and a watchdog that
// ends it as a hang after `hangSeconds` without a key. `body` gives the invariant it found broken, if any,
// and the keys read then. The child's standard error goes to /dev/null: a shrink runs thousands of trials.
TrialOutcome RunInChild(const std::function<TrialOutcome()>& body, int hangSeconds);

}  // namespace tarvex_soak
