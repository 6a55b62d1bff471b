// Writing the preview's files so that none is ever left half-written.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace preview {

struct OutputFile {
  std::string name;
  std::string bytes;
};

// Each file goes to a temporary file in its directory first; only when all are written and synced are they
// renamed over their names. Returns empty, or the message of the failure; no temporary file is left. A
// failure while writing changes no named file; should a rename fail, the files renamed before it stay.
std::string WriteFiles(const std::vector<OutputFile>& files);

// Removes every temporary file not yet committed or abandoned. Async-signal-safe: for a handler of a
// signal that ends the program.
void RemoveTemporaries();
// Makes SIGTERM, SIGINT, SIGHUP and SIGPIPE (a reader of the listing that stopped) remove the temporaries
// before they end the program as they would have; a signal ignored when the program started stays ignored.
void RemoveTemporariesOnSignals();

// One file written in pieces under a temporary name in its directory, and renamed over its name only when
// whole. Until then the name keeps what it had; a file not committed is removed.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Empty, or the message of the failure.
  std::string Open(const std::string& name);
  bool Write(std::string_view bytes);  // false once a write has failed
  std::string WriteError() const;      // the message of that failure, or empty
  // Syncs and closes; empty, or the message of the failure (and the temporary is gone).
  std::string Close();
  // Closes if open, and renames; the same.
  std::string Commit();
  void Abandon();

 private:
  std::string Failure(int error) const;

  std::string name_;
  std::string path_;  // of the temporary, while there is one
  int slot_ = -1;     // where RemoveTemporaries finds it
  int fd_ = -1;
  int error_ = 0;     // of the first failed write
};

}  // namespace preview
