// Makes a failing start smaller: fewer keys, fewer lines in its files, while the same invariant stays broken.
#pragma once

#include <string>

#include "tests/soak/session_plan.h"

namespace tarvex_soak {

// The plan must break an invariant when run; gives a plan as small as could be found that still breaks the same
// one (the same words before the first number of its description).
SessionPlan Shrink(const SessionPlan& failing);

// The plan for people: the keys as one script of key names, the files with their bytes escaped.
std::string Describe(const SessionPlan& plan);

}  // namespace tarvex_soak
