// Failures: an exception that carries a DOS-style failure number.
#pragma once

#include <stdexcept>
#include <string>

namespace console {

// Failure numbers, after the DOS runtime-error habit. The README lists them for users.
namespace failure {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadError = 100;
inline constexpr int kWriteError = 101;  // also: disk full
inline constexpr int kInvalidNumber = 106;
inline constexpr int kWriteProtected = 150;
inline constexpr int kDeviceNotReady = 152;  // also: no such device
inline constexpr int kOutOfPaper = 159;
inline constexpr int kDeviceWriteFault = 160;
inline constexpr int kHardwareFailure = 162;
inline constexpr int kRangeError = 201;
inline constexpr int kOutOfMemory = 203;
}  // namespace failure

// A failure of an operation. Caught by the program's error traps; nothing else derives from it.
class Failure : public std::runtime_error {
 public:
  explicit Failure(int number, const std::string& what = {});
  int number() const { return number_; }

 private:
  int number_;
};

// The failure number for an errno value of a file or device operation.
int FailureFromErrno(int err);

// The console is gone (end of input, hang-up). Not a Failure: no trap may catch it; the program ends.
class InputClosed : public std::runtime_error {
 public:
  InputClosed() : std::runtime_error("console input closed") {}
};

// A signal asked the program to end (hang-up, SIGTERM, SIGINT from outside, ...). Like InputClosed, not a
// Failure and caught by no trap: the program keeps what must not be lost and ends with 128 + the signal.
class Terminated : public std::runtime_error {
 public:
  explicit Terminated(int signal) : std::runtime_error("ended by a signal"), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace console
