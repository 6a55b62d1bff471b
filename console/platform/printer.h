// The printer channel: the ports LPT1: to LPT3:, each mapped to a device, a command or a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/platform/environment.h"

namespace console {

// Where a port's bytes go. VARN_LPT1..VARN_LPT3 give the mapping; unset, /dev/lp0../dev/lp2.
//   "|command"          piped into /bin/sh -c command, one job per print operation; a command that takes
//                       nothing for the stall time, or has not ended the exit time after its last byte, is
//                       "not ready" and is ended
//   a character device  opened write-only (O_NOCTTY); parallel ports abort instead of blocking; a device that
//                       takes nothing for the stall time (a serial printer held by flow control) is "not ready"
//   a FIFO              like a device; no reader, or a reader that takes nothing for the stall time, is
//                       "not ready"
//   any other path      a regular file, created if needed and appended to
struct PrinterTarget {
  enum class Kind { Device, Command, File };
  Kind kind = Kind::File;
  std::string where;  // the path, or the command without its "|"
};

// The mapping of port 1-3 in `env`.
PrinterTarget TargetForPort(const Environment& env, int port);

// How long the channel waits for a printer that takes no bytes or a command that does not end.
struct PrinterLimits {
  int stallMs = 30000;     // a device, FIFO or command that takes none of the waiting bytes this long: "not ready"
  int exitMs = 30000;      // a command still running this long after its last byte is ended: "not ready"
  int killGraceMs = 2000;  // an ended command gets SIGTERM, and SIGKILL when it is still there after this
};

class PrinterChannel {
 public:
  explicit PrinterChannel(const Environment& env);
  ~PrinterChannel();
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // Selects a device by its DOS name "LPT1:", "LPT2:" or "LPT3:" (letters in any case); the previous one is
  // closed. Returns false (and changes nothing) for any other name. Never fails for a device that cannot be
  // opened: that is found out when the first byte has to go out.
  bool Open(std::string_view dosName);
  int port() const { return port_; }
  const PrinterTarget& target() const { return target_; }

  // Sends bytes. Opens the target on the first byte if needed; every write is checked and short writes
  // retried; a byte the target took is never sent again. Throws Failure: 152 no such device / not ready (also
  // a device, FIFO or command that takes no byte for the stall time), 159 out of paper, 160 write fault (also a command that stops reading), or the file
  // error number. A command whose write failed is ended at once.
  void Write(std::string_view bytes);
  // The end of one print operation: a command's pipe is closed and it is waited for up to the exit time.
  // A command that has not ended by then is ended (TERM, then KILL) and throws Failure 152; one that exits
  // non-zero or dies of a signal throws 160. A device or file stays open.
  void EndJob();
  // Closes whatever is open (no failure is thrown; a command's status is not checked, but one that does not
  // end within the exit time is ended).
  void Close();
  void SetLimits(const PrinterLimits& limits) { limits_ = limits; }
  // How long a device, FIFO or command may take no bytes at all before a write fails as "not ready".
  void SetStallTimeout(int ms) { limits_.stallMs = ms; }

 private:
  void OpenTarget();
  // Whether FinishCommand tells how the command ended: checked, one that had to be ended throws 152, one that
  // failed 160.
  enum class ExitStatus : uint8_t { Ignored, Checked };
  // Closes a command's pipe and waits for it to end, up to the exit time; one that does not is ended.
  void FinishCommand(ExitStatus exitStatus);
  // Closes a command's pipe and ends the command at once.
  void AbandonCommand();

  const Environment& env_;
  int port_ = 1;
  PrinterTarget target_;
  int fd_ = -1;
  int childPid_ = -1;
  PrinterLimits limits_;
};

}  // namespace console
