// One start of tarvex in the soak: the files it finds, its command tail and the keys it is given. A plan is
// drawn from the soak's seed and the start's number, and is written to a replay file before it runs, so that
// a fault can be run again from the file alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvex_soak {

struct SessionPlan {
  unsigned seed = 0;  // the soak's seed
  int start = 0;      // which start of the program in the soak, from 0
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes: VARN.CFG, VARN.MAC, the document
  std::string commandTail;
  std::vector<std::string> keys;  // tokens of HeadlessConsole::Keys, one key each
};

// The plan of start `start` of the soak with `seed`: its mode is start mod 3 + 1 (Line, File, Screen in turn),
// the configuration sets FSIZE 100 and margins up to a few hundred columns, and the document it loads fills
// most of that capacity, with long lines, embedded effect codes and now and then bytes of any kind.
SessionPlan DrawPlan(unsigned seed, int start, int keyCount);

// The replay file: a text file of lines; the files as hexadecimal, then one key a line.
std::string ReplayText(const SessionPlan& plan);
// Reads a replay file's text; false (and `error` says why) when it is not one.
bool ParseReplay(const std::string& text, SessionPlan& plan, std::string& error);

}  // namespace tarvex_soak
