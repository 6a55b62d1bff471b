// A pseudo-terminal pair: its slave's path stands for a serial printer, its master is the printer's end, which
// a test reads as slowly as it likes, or not at all.
#pragma once

#include <string>

namespace testing_support {

class PtyPair {
 public:
  // The slave is put in raw mode, so that bytes reach the master unchanged, and held open, so that it keeps
  // that mode while others open and close it.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& slavePath() const { return slavePath_; }

  // Reads what reaches the master until `count` bytes have come or nothing more came for `quietMs`.
  std::string Read(size_t count, int quietMs);
  // Everything that reaches the master until it has been quiet for `quietMs`.
  std::string ReadAll(int quietMs) { return Read(std::string::npos, quietMs); }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace testing_support
