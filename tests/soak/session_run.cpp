#include "tests/soak/session_run.h"

#include "tests/soak/fault_report.h"
#include "tests/tarvex/harness.h"

namespace tarvex_soak {

SessionResult RunSession(const SessionPlan& plan) {
  std::string config(tarvex_test::kNoConfig);
  for (const auto& [name, bytes] : plan.files)
    if (name == "VARN.CFG") config = bytes;

  tarvex_test::Harness h(config, {{"VARN", "./"}});
  testing_support::InDirectory inside(h.dir.path());
  if (!inside.entered()) ReportFault("cannot enter " + h.dir.path());
  for (const auto& [name, bytes] : plan.files)
    if (name != "VARN.CFG") h.dir.Write(name, bytes);

  SessionResult result;
  bool turnBegun = false;
  h.beforeEachTurn = [&] {
    ++result.turns;
    turnBegun = true;
  };
  // The first key read in a turn is the main loop's own: the records are between two commands then.
  h.con.onShow = [&](const console::Screen&) {
    NoteKeyRead();
    if (!turnBegun || !result.broken.empty()) return;
    turnBegun = false;
    result.broken = h.BrokenInvariant();
    result.brokenAfter = h.con.keysRead;
  };

  // One script from the banner on: a key that answers a box at start-up (a configuration that cannot be read)
  // is taken as the user would have typed it.
  std::string script = "Space ";
  for (const std::string& key : plan.keys) (script += key) += ' ';
  h.Start(script, plan.commandTail);
  result.keysRead = h.con.keysRead;
  result.quit = h.session.quit;
  return result;
}

}  // namespace tarvex_soak
