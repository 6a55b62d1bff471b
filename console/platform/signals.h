// The signal handling of the terminal backend: which signals end, crash, notify or stop the program, the
// handlers, the pipe they note signals in, and the state of an ending the program is asked for.
//
// The handlers only note a signal and wake the key wait; the backend acts on it outside them. The key wait is
// a blocking read of the terminal: a handler makes the terminal non-blocking, so that a read that is waiting
// (restarted after the handler) or about to wait returns at once, and notes the signal in the pipe;
// TakeSignalNotices makes the terminal blocking again before it reads the pipe, so that no signal is missed
// in between. One set of handlers at a time.
#pragma once

namespace console {

// What the handlers are to do with the terminal: plain data, registered before the handlers are installed
// and read by them, so that they stay async-signal-safe.
struct SignalTerminal {
  int fd = -1;     // the terminal: made non-blocking (its `flags` with O_NONBLOCK) to wake the key wait
  int flags = 0;   // its file status flags as opened (blocking)
  // Gives the terminal back before a crash or a stop takes the program; async-signal-safe.
  void (*giveBack)() = nullptr;
};

// Opens the pipe the handlers note signals in, and forgets the ending signals of an earlier terminal. Returns
// 0 or the errno value of the failed pipe.
int OpenSignalPipe();

// Installs the handlers for `terminal` (every signal blocked meanwhile). An ending signal that was ignored
// when the program started (nohup, a background job) stays ignored.
void InstallSignalHandlers(const SignalTerminal& terminal);

// Puts back the actions the handlers replaced, forgets the terminal and closes the signal pipe.
void RemoveSignalHandlers();

// The read end of the signal pipe: readable when a notice waits (also for what waits on a command shell).
int SignalPipe();

// What the signal pipe held since it was last read: a resize (SIGWINCH), a continue after a stop (SIGCONT,
// or the program's own stop ended). An ending signal wakes the wait too; EndSignal tells which it was.
struct SignalNotices {
  bool resized = false;
  bool continued = false;
};

// Makes the terminal blocking again and then takes what the pipe holds, adding it to `notices`.
void TakeSignalNotices(SignalNotices& notices);

// The first ending signal since the pipe was opened (0: none). It stays set: the program is ending.
int EndSignal();

// Another ending signal came after the first (a hang-up after a hang-up aside): the sender insists. Nothing
// is cut short for it but the wait for a command shell, which may never end by itself.
bool SenderInsists();

// From now to the end of the process the ending and stopping signals are held (blocked, and discarded at
// the exit): for a program on its way out that keeps its work first and then gives the terminal back.
void HoldEndingSignals();

}  // namespace console
