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

}  // namespace testing_support
