// How the soak reports its first fault, whatever form it takes: a broken invariant, an uncaught exception, a
// crash signal, a sanitizer error or a key that never comes (a hang). Each prints the seed and the start of
// the program it happened in, keeps that start's replay file under a name of its own and ends the soak with a
// non-zero status.
//
// Signal handlers, the sanitizers' death callback and the watchdog thread must find what to report without
// being handed it, so this program keeps it in one record of its own, set before each start.
#pragma once

#include <string>

namespace tarvex_soak {

// The start about to run: its replay file (already written) and where to keep a copy when it faults.
void SetFaultContext(unsigned seed, int start, const std::string& replayFile, const std::string& keepAs);

// Installs the handlers: std::terminate, crash signals (those the sanitizers do not take), the sanitizers'
// death callback, and a watchdog that reports a hang when no key was read for `hangSeconds`. The soak's
// temporary directory is removed on a fault where that can be done (not from a signal handler).
void InstallFaultHandlers(const std::string& soakProgram, const std::string& temporaryRoot, int hangSeconds);

// A key was read: the watchdog's sign of life.
void NoteKeyRead();

// In the child process of a trial (a run of a plan while it is shrunk): the same handlers, with a watchdog of
// the child's own, but a fault is written to `fd`, as the keys read, a blank and what it was, and nothing is
// told or kept; the soak's temporary directory stays for the soak. The keys read count from 0 again.
void InstallTrialFaultHandlers(int fd, int hangSeconds);
// A trial that ran to its end: the keys read and the invariant it broke (empty: none), written as a fault is.
void ReportTrialEnd(long keysRead, const std::string& broken);

// Prints the fault with what it was and keeps the replay file; the soak goes on.
void ReportFaultAndGoOn(const std::string& what);
// Prints the fault with what it was, keeps the replay file and exits with status 1.
[[noreturn]] void ReportFault(const std::string& what);

}  // namespace tarvex_soak
