// Makes a failing start smaller: fewer keys, fewer lines in its files, while the same invariant stays broken.
#pragma once

#include <functional>
#include <string>

#include "tests/soak/session_plan.h"
#include "tests/soak/trial.h"

namespace tarvex_soak {

// One run of a plan, whatever fault it ends in (RunInChild gives that for a real run).
using PlanTrial = std::function<TrialOutcome(const SessionPlan&)>;

// The fault's kind: the words of its description before the first number ("cursorCol 32 at cursorPos 38" is
// "cursorCol ", "uncaught std::length_error: basic_string::_M_replace_aux" is the whole).
std::string FaultKind(const std::string& fault);

// `first` is what `failing` ended in when it was run. Gives a plan as small as could be found, in keys and in
// the lines of its files, that `run` still finds to end in a fault of the same kind.
SessionPlan Shrink(const SessionPlan& failing, const TrialOutcome& first, const PlanTrial& run);

// The plan for people: the keys as one script of key names, the files with their bytes escaped.
std::string Describe(const SessionPlan& plan);

}  // namespace tarvex_soak
