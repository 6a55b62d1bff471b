/*
 * Cuts a failing plan down by trial: a candidate with some keys or file lines left out is run, and
 * replaces the plan when it ends in a fault of the same kind. Shrink first drops the keys past the
 * fault, then passes the keys and each file's lines in turn to Reduce, which keeps a cut only
 * after Trial has confirmed it.
 */
#include "tests/soak/shrink.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tarvex_soak {

namespace {

struct Trial {
  std::string kind;
  const PlanTrial& run;
  int runs = 0;

  // A run without a fault is ruled out first: a fault that begins with a digit has an empty kind,
  // which an empty fault would match.
  bool Fails(const SessionPlan& plan) {
    ++runs;
    const TrialOutcome outcome = run(plan);
    return !outcome.fault.empty() && FaultKind(outcome.fault) == kind;
  }
};

// Each piece keeps its "\r\n", so joining the pieces gives back the same bytes: "a\r\nb" becomes
// "a\r\n" and "b".
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find("\r\n", from);
    end = end == std::string::npos ? bytes.size() : end + 2;
    lines.push_back(bytes.substr(from, end - from));
    from = end;
  }
  return lines;
}

// Removes pieces of `items`, halving their size, as long as the plan built from what is left still fails.
template <typename Item, typename Build>
void Reduce(std::vector<Item>& items, Trial& trial, Build build) {
  // With A B C D and only C needed, chunk 2 drops A B, then chunk 1 keeps C and drops D.
  for (size_t chunk = items.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t at = 0; at < items.size();) {
      std::vector<Item> fewer(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(at));
      const size_t end = std::min(items.size(), at + chunk);
      fewer.insert(fewer.end(), items.begin() + static_cast<std::ptrdiff_t>(end), items.end());
      if (trial.Fails(build(fewer))) {
        items = std::move(fewer);
      } else {
        // `at` moves only past a piece that is needed; after a cut the next items have already
        // moved down to it.
        at += chunk;
      }
    }
  }
}

}  // namespace

std::string FaultKind(const std::string& fault) { return fault.substr(0, fault.find_first_of("0123456789")); }

SessionPlan Shrink(const SessionPlan& failing, const TrialOutcome& first, const PlanTrial& run) {
  SessionPlan plan = failing;
  if (first.fault.empty()) return plan;
  Trial trial{FaultKind(first.fault), run};
  // The keys after the fault play no part.
  if (first.keysRead > 0 && first.keysRead - 1 < static_cast<int>(plan.keys.size()))
    plan.keys.resize(static_cast<size_t>(std::max(0, first.keysRead - 1)));

  // Fewer lines may let more keys go, and the other way round: again while either gets smaller.
  for (size_t size = 0, last = 1; size != last;) {
    last = size;
    Reduce(plan.keys, trial, [&plan](const std::vector<std::string>& keys) {
      SessionPlan p = plan;
      p.keys = keys;
      return p;
    });
    // Keys and file bytes are summed merely to see progress: a cut takes out a key or a non-empty
    // line, so an equal sum means the pass removed nothing.
    size = plan.keys.size();
    for (size_t f = 0; f < plan.files.size(); ++f) {
      std::vector<std::string> lines = Lines(plan.files[f].second);
      const auto build = [&plan, f](const std::vector<std::string>& kept) {
        SessionPlan p = plan;
        p.files[f].second.clear();
        for (const std::string& line : kept) p.files[f].second += line;
        return p;
      };
      Reduce(lines, trial, build);
      plan = build(lines);
      size += plan.files[f].second.size();
    }
  }
  std::fprintf(stderr, "soak: %d runs to shrink it to %zu keys\n", trial.runs, plan.keys.size());
  return plan;
}

std::string Describe(const SessionPlan& plan) {
  std::string text;
  for (const auto& [name, bytes] : plan.files) {
    text += name + ":\n  \"";
    for (unsigned char c : bytes) {
      char escaped[8];
      if (c == '\n') {
        // The newline also closes the quoted piece and opens the next, so each line of the file
        // gets its own.
        text += "\\n\"\n  \"";
      } else if (c == '\r') {
        text += "\\r";
      } else if (c == '"' || c == '\\') {
        (text += '\\') += static_cast<char>(c);
      } else if (c < 32 || c > 126) {
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        text += escaped;
      } else {
        text += static_cast<char>(c);
      }
    }
    text += "\"\n";
  }
  text += "command tail: " + plan.commandTail + "\nkeys (after the one that answers the banner):";
  for (const std::string& key : plan.keys) text += " " + key;
  return text + "\n";
}

}  // namespace tarvex_soak
