// The test backend: keys from a script, the screen readable, tones and shell runs recorded. Never sleeps.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/console.h"

namespace console {

// Thrown by ReadKey when the script is used up: the run stops there and the test looks at the result.
// Not a Failure; no trap catches it.
class ScriptEnd : public std::runtime_error {
 public:
  ScriptEnd() : std::runtime_error("key script used up") {}
};

struct ToneRecord {
  int hz;
  int ms;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessConsole : public Console {
 public:
  // Keys by name, separated by blanks: "Esc F B O", "Shift-F2", "Enter", "Space", "Ctrl-Left", "Alt-F1",
  // "F1".."F12", "Up", "PgDn", "Ctrl-PgUp", "Ins", "Del", "Tab", "Bksp", "Home", "End", "Ctrl-A".. (typed
  // with Ctrl held, so "Ctrl-M" is 13 with Ctrl where "Enter" is 13 without), "#130" (a character code),
  // "Signal-HUP", "Signal-TERM", "Signal-INT", ... (see Signal). Any other token types its characters one by one.
  void Keys(std::string_view script);
  // A signal that asks the program to end, at this place in the script: ReadKey throws Terminated{signal}
  // there, as the terminal's does, and the keys after it stay unread.
  void Signal(int signal);
  // Types the text as it stands (blanks included), one key per byte.
  void Text(std::string_view cp437);
  // Types UTF-8 as a terminal sends it: the keys are what the terminal's key decoder makes of the bytes.
  void Typed(std::string_view utf8);
  // One key; the shift state it comes with is what the key shows (ShiftFlagsOf) unless given.
  void Push(Key key);
  void Push(Key key, uint8_t shiftFlags);
  bool ScriptUsedUp() const { return keys_.empty(); }

  Key ReadKey() override;
  uint8_t ShiftFlags() override { return lastShiftFlags_; }
  bool EnhancedKeyboard() const override { return enhancedKeyboard; }
  void Tone(int hz, int ms) override;
  int RunInteractive(const std::string& program) override;

  // What happened so far.
  std::vector<ToneRecord> tones;
  std::vector<std::string> programsRun;
  int keysRead = 0;
  // Off: the keyboard of an older PC, without the keys only enhanced keyboards have.
  bool enhancedKeyboard = true;
  // Called in place of running a program; may change the screen to show that the terminal was handed over.
  std::function<int(const std::string&)> onRun;
  // Called for each tone after it is recorded (a test may make the speaker fail here).
  std::function<void(int hz, int ms)> onTone;
  // Called each time the screen would be shown to the user (before a key is taken), with the screen.
  std::function<void(const Screen&)> onShow;

  // The key named by one token of a script; false when the token is no key name.
  static bool NamedKey(std::string_view name, Key& key);

 private:
  struct Keystroke {
    Key key;
    uint8_t shiftFlags;
    int signal = 0;  // not 0: no key, the signal that ends the program
  };
  std::deque<Keystroke> keys_;
  uint8_t lastShiftFlags_ = 0;
};

}  // namespace console
