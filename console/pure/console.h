// What a program sees of the machine: the screen model, the keyboard, the speaker, a way to hand the
// terminal to another program. The terminal backend and the headless backend implement it.
#pragma once

#include <cstdint>
#include <string>

#include "console/pure/keys.h"
#include "console/pure/screen.h"

namespace console {

class Console {
 public:
  virtual ~Console() = default;

  // The screen model; everything the program shows is written here.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Shows the screen as it now is, then waits for the next key.
  // Throws InputClosed when the keyboard is gone, Terminated when a signal asked the program to end.
  virtual Key ReadKey() = 0;
  // The PC keyboard's shift-state byte (bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl, bit 3 Alt) as far
  // as the keyboard tells it, for the key read last.
  virtual uint8_t ShiftFlags() = 0;
  // Whether the keyboard delivers the keys only enhanced keyboards have (Ctrl-Up, Ctrl-Down, F11, F12...).
  virtual bool EnhancedKeyboard() const = 0;
  // A tone of `hz` for `ms` milliseconds.
  virtual void Tone(int hz, int ms) = 0;
  // Runs `program` interactively with the terminal handed over (cooked mode, cursor shown, default
  // colours); afterwards takes the terminal back and shows the screen in full. Returns the exit status,
  // or -1 when it could not be started.
  virtual int RunInteractive(const std::string& program) = 0;

 private:
  Screen screen_;
};

}  // namespace console
