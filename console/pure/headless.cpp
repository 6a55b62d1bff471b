/*
 * Plays a key script in place of a keyboard. Keys, Text and Typed turn their input into
 * keystrokes, which Push and Signal append to one queue; ReadKey takes them from its front,
 * throwing when it meets a signal or finds the queue empty. Each keystroke carries its own shift
 * state, which ShiftFlags reports once the key is read. Tones and program runs are recorded first
 * and then passed to the test's hooks, if set.
 */
#include "console/pure/headless.h"

#include <signal.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/pure/failure.h"

namespace console {

namespace {

struct NamedKeyEntry {
  std::string_view name;
  Key key;
};

// Names a script may use for keys that are not plain characters.
constexpr std::array kNamedKeys = {
    NamedKeyEntry{"Esc", Char(27)},
    NamedKeyEntry{"Enter", Char(13)},
    NamedKeyEntry{"Tab", Char(9)},
    NamedKeyEntry{"Bksp", Char(8)},
    NamedKeyEntry{"Space", Char(' ')},
    NamedKeyEntry{"Left", Extended(scan::kLeft)},
    NamedKeyEntry{"Right", Extended(scan::kRight)},
    NamedKeyEntry{"Up", Extended(scan::kUp)},
    NamedKeyEntry{"Down", Extended(scan::kDown)},
    NamedKeyEntry{"Home", Extended(scan::kHome)},
    NamedKeyEntry{"End", Extended(scan::kEnd)},
    NamedKeyEntry{"PgUp", Extended(scan::kPgUp)},
    NamedKeyEntry{"PgDn", Extended(scan::kPgDn)},
    NamedKeyEntry{"Ins", Extended(scan::kIns)},
    NamedKeyEntry{"Del", Extended(scan::kDel)},
    NamedKeyEntry{"Shift-Tab", Extended(scan::kShiftTab)},
    NamedKeyEntry{"Ctrl-Left", Extended(scan::kCtrlLeft)},
    NamedKeyEntry{"Ctrl-Right", Extended(scan::kCtrlRight)},
    NamedKeyEntry{"Ctrl-Up", Extended(scan::kCtrlUp)},
    NamedKeyEntry{"Ctrl-Down", Extended(scan::kCtrlDown)},
    NamedKeyEntry{"Ctrl-Home", Extended(scan::kCtrlHome)},
    NamedKeyEntry{"Ctrl-End", Extended(scan::kCtrlEnd)},
    NamedKeyEntry{"Ctrl-PgUp", Extended(scan::kCtrlPgUp)},
    NamedKeyEntry{"Ctrl-PgDn", Extended(scan::kCtrlPgDn)},
    NamedKeyEntry{"F11", Extended(scan::kF11)},
    NamedKeyEntry{"F12", Extended(scan::kF12)},
};

struct SignalName {
  std::string_view name;
  int signal;
};

// The signals a script may play ("Signal-HUP"): those that end a program when sent from outside.
constexpr std::array kSignalNames = {
    SignalName{"HUP", SIGHUP},   SignalName{"INT", SIGINT},       SignalName{"QUIT", SIGQUIT},
    SignalName{"TERM", SIGTERM}, SignalName{"USR1", SIGUSR1},     SignalName{"USR2", SIGUSR2},
    SignalName{"ALRM", SIGALRM}, SignalName{"VTALRM", SIGVTALRM}, SignalName{"PROF", SIGPROF},
    SignalName{"XCPU", SIGXCPU}, SignalName{"PIPE", SIGPIPE},
};

// "Signal-" and a name of kSignalNames: the signal; 0 for any other token.
int ScriptSignal(std::string_view token) {
  constexpr std::string_view kPrefix = "Signal-";
  if (token.substr(0, kPrefix.size()) != kPrefix) return 0;
  token.remove_prefix(kPrefix.size());
  for (const auto& entry : kSignalNames) {
    if (entry.name == token) return entry.signal;
  }
  return 0;
}

// "F1".."F10" with an optional "Shift-", "Ctrl-" or "Alt-" in front.
bool FunctionKey(std::string_view name, Key& key) {
  int base = scan::kF1;
  // At most one prefix is taken off: "Ctrl-Shift-F1" leaves "Shift-F1", which does not begin with
  // F and is refused.
  for (auto [prefix, first] : {std::pair<std::string_view, int>{"Shift-", scan::kShiftF1},
                               {"Ctrl-", scan::kCtrlF1},
                               {"Alt-", scan::kAltF1}}) {
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      base = first;
      break;
    }
  }
  if (name.size() < 2 || name[0] != 'F') return false;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return false;
  // The ten codes of a row are consecutive, so "Shift-F3" gives kShiftF1 + 2. F11 and F12 lie
  // outside these rows and come from kNamedKeys.
  key = Extended(static_cast<uint8_t>(base + n - 1));
  return true;
}

}  // namespace

// Tries the fixed names first, then the patterns. `key` is written only when the result is true.
bool HeadlessConsole::NamedKey(std::string_view name, Key& key) {
  for (const auto& entry : kNamedKeys) {
    if (entry.name == name) {
      key = entry.key;
      return true;
    }
  }
  if (FunctionKey(name, key)) return true;
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= 'A' && name[5] <= 'Z') {
    // Ctrl with a letter is its place in the alphabet: "Ctrl-C" gives 'C' - 'A' + 1 = 3. Only
    // capitals match here, whereas the Alt form below takes either case.
    key = Char(static_cast<uint8_t>(name[5] - 'A' + 1));
    return true;
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
    uint8_t s = AltLetterScan(name[4]);
    if (s != 0) {
      key = Extended(s);
      return true;
    }
  }
  if (name.size() >= 2 && name[0] == '#') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
      // Checked after each digit, so a long number cannot overflow n. "#130" passes through 1, 13
      // and 130; "#300" is refused at 300 and Keys types it as text.
      if (n > 255) return false;
    }
    key = Char(static_cast<uint8_t>(n));
    return true;
  }
  return false;
}

// Splits the script at blanks, runs of them counting as one. A misspelt name raises no error:
// "Entr" becomes four typed characters.
void HeadlessConsole::Keys(std::string_view script) {
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = script.find(' ', i);
    if (end == std::string_view::npos) end = script.size();
    std::string_view token = script.substr(i, end - i);
    Key key;
    if (const int signal = ScriptSignal(token); signal != 0) {
      Signal(signal);
    } else if (NamedKey(token, key)) {
      // The token must decide here, because the code alone cannot: ShiftFlagsOf takes 8, 9 and 13
      // for Bksp, Tab and Enter, so Ctrl-H, Ctrl-I and Ctrl-M would lose their Ctrl.
      const bool ctrlLetter = token.size() == 6 && token.substr(0, 5) == "Ctrl-";
      Push(key, ctrlLetter ? shift::kCtrl : ShiftFlagsOf(key));
    } else {
      Text(token);
    }
    i = end;
  }
}

void HeadlessConsole::Text(std::string_view cp437) {
  // Going through uint8_t keeps bytes from 128 up positive where char is signed.
  for (char c : cp437) Push(Char(static_cast<uint8_t>(c)));
}

void HeadlessConsole::Typed(std::string_view utf8) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(utf8, 0, keys);
  // Feed holds back an unfinished end, such as a lone ESC. Moving the clock on from 0 lets its
  // delay pass, so it is decided here instead of being lost with the local decoder.
  decoder.Expire(KeyDecoder::kMostPendingMs, keys);
  for (const Key& key : keys) Push(key);
}

void HeadlessConsole::Push(Key key) { Push(key, ShiftFlagsOf(key)); }

void HeadlessConsole::Push(Key key, uint8_t shiftFlags) { keys_.push_back(Keystroke{key, shiftFlags}); }

void HeadlessConsole::Signal(int signal) { keys_.push_back(Keystroke{Key{}, 0, signal}); }

Key HeadlessConsole::ReadKey() {
  // Runs before the queue is looked at, so the test also sees the last screen, the one shown when
  // the script is used up or a signal comes.
  if (onShow) onShow(screen());
  if (keys_.empty()) throw ScriptEnd();
  // A copy, since pop_front destroys the element before its key is returned.
  const Keystroke stroke = keys_.front();
  // The signal stays at the head: as on the terminal, every later key wait reports it again.
  if (stroke.signal != 0) throw Terminated(stroke.signal);
  keys_.pop_front();
  ++keysRead;
  lastShiftFlags_ = stroke.shiftFlags;
  return stroke.key;
}

void HeadlessConsole::Tone(int hz, int ms) {
  tones.push_back(ToneRecord{hz, ms});
  if (onTone) onTone(hz, ms);
}

int HeadlessConsole::RunInteractive(const std::string& program) {
  programsRun.push_back(program);
  // Without a hook the program counts as having ended with status 0.
  return onRun ? onRun(program) : 0;
}

}  // namespace console
