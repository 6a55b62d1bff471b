// The real backend: raw termios on /dev/tty, the key decoder, the diffing ANSI renderer (console/pure/renderer.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/platform/environment.h"
#include "console/platform/signals.h"  // HoldEndingSignals, for the programs on their way out
#include "console/pure/console.h"
#include "console/pure/keys.h"
#include "console/pure/renderer.h"
#include "console/pure/screen.h"

namespace console {

// The bytes that sound one tone: on the Linux VT the bell is set to the tone's pitch and length, rung, and
// set back to the console's defaults; elsewhere a tone is the terminal bell. A tone of 18 Hz or less is
// not played (empty).
std::string ToneBytes(bool linuxConsole, int hz, int ms);

// The notice shown in place of the screen while the terminal is smaller than 80 x 24: the size now and the
// size needed, on one line where `cols` allows (60 do), else on as many as it takes; lines end in CR LF.
std::string SmallTerminalNotice(int cols, int rows);

// The PC shift-state byte for a Linux VT shift state (TIOCLINUX subcode 6: 1 Shift, 4 Ctrl, 8 Alt).
uint8_t ShiftFlagsFromVt(int vtShiftState);

// Giving the terminal back, and the last line on standard error, never wait longer than this for a terminal
// that does not read (a frozen emulator, a dead SSH link): what is not written by then is left out.
inline constexpr int kRestoreDeadlineMs = 500;

class TerminalConsole : public Console {
 public:
  // Opens /dev/tty, enters raw mode and installs the signal handlers. A signal that ends a program
  // (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, ...; not SIGXFSZ) is noted and wakes the key wait (and a
  // write that waits for the terminal), and ReadKey throws Terminated from then on; later ones end nothing
  // by themselves. Crash signals give the terminal back and re-raise. SIGTSTP, SIGTTIN and SIGTTOU give the
  // terminal back and stop; on continuing it is taken again and the screen shown in full. Throws
  // std::runtime_error when there is no terminal.
  static std::unique_ptr<TerminalConsole> Open(const Environment& env);
  // Restores the terminal, giving up on bytes a terminal does not take within half a second.
  ~TerminalConsole() override;

  // Throws Terminated once an ending signal has come, also one that came while the program was busy (a
  // print, a command shell): keys typed before it are not returned any more. While the terminal is too small
  // to show the screen (the notice shows instead), keys are dropped with the bell; resizes and ending signals
  // are taken as ever.
  Key ReadKey() override;
  // What the last key shows, and on the Linux VT the keys held now, from the console.
  uint8_t ShiftFlags() override;
  // A terminal delivers Ctrl-Up, Ctrl-Down, F11 and F12.
  bool EnhancedKeyboard() const override { return true; }
  // On the Linux VT the tone plays at its pitch and the program waits for its length, so that tones in a
  // row sound one after the other; elsewhere the bell rings once.
  void Tone(int hz, int ms) override;
  // While the program runs, a second ending signal (not a hang-up after a hang-up) ends the wait: the
  // program is sent SIGHUP and Terminated thrown. Not started at all once an ending signal has come.
  int RunInteractive(const std::string& program) override;

 private:
  TerminalConsole();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace console
