// Files as bytes: DOS-style name resolution, whole-file reads with failure numbers, safe replace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The largest file read as a document or a configuration: a document holds at most 32767 lines, and this is
// 512 bytes for each of them. A larger file fails with 203 (out of memory) before it is read.
inline constexpr size_t kMaxFileBytes = size_t{16} << 20;

// A DOS-style name on this file system: "\" is a directory separator; the exact path is used when it
// exists, otherwise each component is matched case-insensitively against its directory (the first match
// in byte order wins). A component with no match is kept as given, so that new files get the name typed.
std::string ResolvePath(std::string_view name);

// Reads the whole file at the resolved name into `out`, bytes as they are. Returns 0, or a failure number
// (2 not found, 3 path not found, 5 access denied, 100 read error, 203 larger than kMaxFileBytes, ...). Only a
// regular file is read: a directory, FIFO, device or socket is refused with 5 at once, never waited for. On a
// failure `out` holds what was read before it.
int ReadWholeFile(std::string_view name, std::string& out);

// Replaces the file at the resolved name with `bytes` so that the old file is never lost: a temporary
// file in the same directory, fsync, rename over the old one, fsync the directory, keeping the old mode;
// where a rename would lose something (a symlink, a hard link, an owner we cannot give back, a directory
// we cannot write) the file is written in place after a copy and restored from the copy on failure.
// Only a regular file (or a new name) is written: a directory, FIFO, device or socket is refused with 5 at
// once, never waited for. Returns 0, or a failure number; on a failure the old file is byte-identical and no
// temporary is left.
int ReplaceFile(std::string_view name, std::string_view bytes);

}  // namespace console
