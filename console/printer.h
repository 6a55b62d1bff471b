// The printer channel: the ports LPT1: to LPT3:, each mapped to a device, a command or a file.
#pragma once

#include <string>
#include <string_view>

#include "console/environment.h"

namespace console {

// Where a port's bytes go. VARN_LPT1..VARN_LPT3 give the mapping; unset, /dev/lp0../dev/lp2.
//   "|command"          piped into /bin/sh -c command, one job per print operation
//   a character device  opened write-only (O_NOCTTY); parallel ports abort instead of blocking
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
  // retried. Throws Failure: 152 no such device / not ready, 159 out of paper, 160 write fault, or the
  // file error number.
  void Write(std::string_view bytes);
  // The end of one print operation: a command's pipe is closed and its exit status checked (a non-zero
  // status throws Failure 160); a device or file stays open.
  void EndJob();
  // Closes whatever is open (no failure is thrown; a command's status is not checked).
  void Close();
  // How long a FIFO may take no bytes at all before a write fails as "not ready" (default 30 s).
  void SetStallTimeout(int ms) { stallMs_ = ms; }

 private:
  void OpenTarget();
  void CloseCommand(bool check);

  const Environment& env_;
  int port_ = 1;
  PrinterTarget target_;
  int fd_ = -1;
  int childPid_ = -1;
  int stallMs_ = 30000;
};

}  // namespace console
