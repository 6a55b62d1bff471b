// A temporary directory for a test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(std::string_view name) const;
  // Writes a file in the directory (bytes as given) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The bytes of a file in the directory; empty when it does not exist.
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

// Runs a test in a directory of its own (files named without a directory land there) and goes back
// afterwards, also when an assertion ends the test early.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  bool entered() const { return entered_; }

 private:
  std::string old_;
  bool entered_ = false;
};

}  // namespace testing_support
