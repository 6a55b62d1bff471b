// Files as bytes: DOS-style name resolution, whole-file reads with failure numbers, safe replace.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/pure/failure.h"

namespace console {

// The largest file read as a document or a configuration: a document holds at most 32767 lines, and this is
// 512 bytes for each of them. A larger file fails with 203 (out of memory) before it is read.
inline constexpr size_t kMaxFileBytes = size_t{16} << 20;

// A DOS-style name on this file system: "\" is a directory separator; the exact path is used when it
// exists, otherwise each component is matched case-insensitively against its directory (the first match
// in byte order wins). A component with no match is kept as given, so that new files get the name typed.
std::string ResolvePath(std::string_view name);

// What a name names on disk, looked up as ResolvePath resolves it, symbolic links followed.
struct FileInfo {
  // 0 when something is there; else the failure number a read would give: 2 (not found, but its directory
  // is there: a new file), 3 (path not found), 5 (access denied), ...
  int failure = failure::kFileNotFound;
  bool regular = false;  // a regular file
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;  // the time of the last change of its content, in ns since the epoch
};
FileInfo LookUp(std::string_view name);
// Both name one existing file (the same device and inode), whatever names they were reached by.
bool SameFile(const FileInfo& a, const FileInfo& b);
// The same file, of the same size and last changed at the same time: nothing has written to it between the
// two looks (short of a write that puts its time back).
bool Unchanged(const FileInfo& before, const FileInfo& now);

// Reads the whole file at the resolved name into `out`, bytes as they are. Returns 0, or a failure number
// (2 not found, 3 path not found, 5 access denied, 100 read error, 203 larger than kMaxFileBytes, ...). Only a
// regular file is read: a directory, FIFO, device or socket is refused with 5 at once, never waited for. On a
// failure `out` holds what was read before it. `read`, when given, gets the file as it was opened.
int ReadWholeFile(std::string_view name, std::string& out, FileInfo* read = nullptr);

// Reads the file at the resolved name from its start, handing its bytes piece after piece, in order, to `take`,
// until the end or until `take` returns false; it never holds the whole file. Returns 0, or a failure number
// of the open (as ReadWholeFile: only a regular file is read), or 100 for a read error after the pieces before
// it were handed over.
int ReadFileInPieces(std::string_view name, const std::function<bool(std::string_view)>& take);

// Takes the bytes of a file, piece after piece, in order.
class ByteSink {
 public:
  virtual void Put(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

// Writes the bytes given to it to a file descriptor from an offset on, gathered into large writes. After the
// first failure it writes nothing more; Finish tells it.
class FileWriter final : public ByteSink {
 public:
  FileWriter(int fd, off_t offset) : fd_(fd), offset_(offset) {}
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Put(std::string_view bytes) override;
  // Writes what is still gathered. Returns 0, or the errno of the first failure.
  int Finish();
  // Where the next byte goes: the offset plus every byte put so far.
  off_t End() const { return offset_ + static_cast<off_t>(used_); }

 private:
  int Flush();

  static constexpr size_t kGather = size_t{64} << 10;
  int fd_;
  off_t offset_;  // where the gathered bytes go
  int error_ = 0;
  size_t used_ = 0;
  std::unique_ptr<char[]> buffer_;
};

// Puts the whole new content of a file into the sink, in order. A std::bad_alloc it throws fails the write with
// 203 (out of memory).
using FileContent = std::function<void(ByteSink&)>;

// Replaces the file at the resolved name with the bytes `content` puts, so that the old file is never lost: a
// temporary file in the same directory, fsync, rename over the old one, fsync the directory, keeping the old
// mode; where a rename would lose something (a symlink, a hard link, an owner we cannot give back, a directory
// we cannot write) the file is written in place after a copy and restored from the copy on failure. Only a
// regular file (or a new name) is written: a directory, FIFO, device or socket is refused with 5 at once, never
// waited for. Returns 0, or a failure number; on a failure the old file is byte-identical and no temporary is
// left. `written`, when given, gets the file as it was once written (the one the name now names).
int ReplaceFile(std::string_view name, const FileContent& content, FileInfo* written = nullptr);
// The same with the bytes given at once.
int ReplaceFile(std::string_view name, std::string_view bytes);

// A new file that shows under its name only once it is whole: the bytes go to a temporary file beside the
// name, which is synced to the disk; Publish then gives it a name that does not exist yet (never over an
// existing file or symbolic link) and syncs the directory. Nothing of it is left unless it is published.
// Errors are errno values.
class WholeNewFile {
 public:
  // Writes the content to a temporary file in the directory of `near`, created with `mode` (the umask
  // applies).
  WholeNewFile(const std::string& near, const FileContent& content, mode_t mode);
  ~WholeNewFile();
  WholeNewFile(const WholeNewFile&) = delete;
  WholeNewFile& operator=(const WholeNewFile&) = delete;

  // 0 when the bytes are written and synced, else the errno of the failure.
  int error() const { return error_; }
  // Gives the written file the name `path`, in the same directory. Returns 0, EEXIST when the name is
  // taken (another name may be tried), or another errno value.
  int Publish(const std::string& path);

 private:
  std::string temp_;  // the temporary file while it is there
  int error_ = 0;
};

}  // namespace console
