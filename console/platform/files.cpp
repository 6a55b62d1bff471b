#include "console/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "console/pure/failure.h"

namespace console {

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The smallest name in `dir` (byte order) equal to `want` with ASCII letters folded, or "" for none.
std::string FindFolded(const std::string& dir, std::string_view want) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (EqualFolded(name, want) && (best.empty() || name < best)) best = std::string(name);
  }
  closedir(d);
  return best;
}

// Everything before the last "/" of `path` ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ENOENT is "file not found" when the directory is there and "path not found" when it is not.
int OpenFailure(int err, const std::string& path) {
  if (err == ENOENT) {
    struct stat st {};
    if (stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return failure::kPathNotFound;
    return failure::kFileNotFound;
  }
  return FailureFromErrno(err);
}

int WriteFailure(int err) { return err == EIO ? failure::kWriteError : FailureFromErrno(err); }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// ftruncate() and fsync() on a regular file are not interrupted on Linux; should a file system do it, the
// call is made again rather than leave a save half done.
int TruncateRetrying(int fd, off_t length) {
  int rc;
  do {
    rc = ftruncate(fd, length);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int SyncRetrying(int fd) {
  int rc;
  do {
    rc = fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int ReadFailure(int err) { return err == EISDIR ? failure::kAccessDenied : failure::kReadError; }

// Reads to the end into `out`, at most `limit` bytes: the `expected` bytes (the file's size when it was opened)
// in one go straight into `out`, then whatever the file has grown by since. Returns 0 or a failure number; `out`
// holds what was read.
int ReadAll(int fd, std::string& out, size_t expected, size_t limit) {
  out.resize(expected);
  size_t got = 0;
  while (got < expected) {
    const ssize_t n = read(fd, out.data() + got, expected - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int number = n < 0 ? ReadFailure(errno) : 0;  // at the end early: the file has shrunk
      out.resize(got);
      return number;
    }
    got += static_cast<size_t>(n);
  }
  char more[16384];
  for (;;) {
    const ssize_t n = read(fd, more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadFailure(errno);
    }
    if (n == 0) return 0;
    // A file that grows while it is read is held to the limit as well.
    if (static_cast<size_t>(n) > limit - out.size()) return failure::kOutOfMemory;
    out.append(more, static_cast<size_t>(n));
  }
}

// Writes all of `bytes` at `offset`. Returns 0 or an errno value.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return 0;
}

// Only a regular file is a document or a configuration: a FIFO, a device or a socket may block when it is
// opened or read, or never end. Refused with "access denied", as a directory is.
bool IsRegular(const struct stat& st) { return S_ISREG(st.st_mode); }

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.failure = 0;
  info.regular = IsRegular(st);
  info.device = st.st_dev;
  info.inode = st.st_ino;
  info.size = st.st_size;
  info.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return info;
}

// The file open on `fd` into `info` (when asked for), as it is now.
void Describe(int fd, FileInfo* info) {
  struct stat st {};
  if (info != nullptr && fstat(fd, &st) == 0) *info = InfoOf(st);
}

// Opens a regular file that is already resolved for reading. Returns 0 with the descriptor and its status, or
// a failure number.
int OpenRegular(const std::string& path, int& fd, struct stat& st) {
  // Looked at before it is opened, since opening a device can do something of its own; and again on the
  // descriptor, which is what is read (the name may have changed in between). O_NONBLOCK keeps the open
  // of a FIFO put there in that moment from waiting for a writer.
  if (stat(path.c_str(), &st) != 0) return OpenFailure(errno, path);
  if (!IsRegular(st)) return failure::kAccessDenied;
  fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return OpenFailure(errno, path);
  int number = 0;
  if (fstat(fd, &st) != 0) {
    number = FailureFromErrno(errno);
  } else if (!IsRegular(st)) {
    number = failure::kAccessDenied;
  }
  if (number != 0) close(fd);
  return number;
}

// Reads a file that is already resolved, at most `limit` bytes, into `out` and what it was when opened into
// `read` (when given). Returns 0 or a failure number.
int ReadResolved(const std::string& path, std::string& out, size_t limit, FileInfo* read = nullptr) {
  int fd = -1;
  struct stat st {};
  if (const int opened = OpenRegular(path, fd, st); opened != 0) return opened;
  int number = 0;
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    number = failure::kOutOfMemory;
  } else {
    if (read != nullptr) *read = InfoOf(st);
    try {
      number = ReadAll(fd, out, static_cast<size_t>(st.st_size), limit);
    } catch (const std::bad_alloc&) {
      number = failure::kOutOfMemory;
    }
  }
  close(fd);
  return number;
}

void SyncDirectory(const std::string& dir) {
  const int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has happened by now and cannot be taken back: a failure here is not reported.
  (void)fsync(fd);
  close(fd);
}

// Has `content` put the new bytes into `out` and writes out what is gathered. Returns 0 or an errno value.
int Produce(const FileContent& content, FileWriter& out) {
  try {
    content(out);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  return out.Finish();
}

// A new file ".<name>.XXXXXX" next to `path`, created exclusively with `mode` (the umask applies).
// Returns the descriptor (its name in `tempPath`) or -1 with errno set.
int CreateTemporary(const std::string& path, mode_t mode, std::string& tempPath) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string base = BaseOf(path);
  if (base.size() > 200) base.resize(200);  // leave room for the decoration within NAME_MAX
  const std::string dir = DirectoryOf(path);
  const std::string prefix = (dir == "/" ? std::string("/") : dir + "/") + "." + base + ".";
  std::random_device seed;
  std::mt19937 gen(seed());
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix;
    for (int i = 0; i < 6; ++i) tempPath += kLetters[pick(gen)];
    const int fd = OpenRetrying(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether the file was there before it is written in place, or is created through a dangling symlink.
enum class OldFile : uint8_t { Exists, Absent };

// Writes the new content over the file in place. `copy` is its old content; whatever goes wrong, the copy is
// written back. A file that did not exist before is removed again on a failure. `written` (when given) gets
// the file once it is written.
int ReplaceInPlace(const std::string& path, const FileContent& content, OldFile oldFile, FileInfo* written) {
  const bool created = oldFile == OldFile::Absent;
  std::string copy;
  if (!created) {
    // The copy is of the file as it is, however large: it is what a failure gives back.
    if (const int rc = ReadResolved(path, copy, std::numeric_limits<size_t>::max()); rc != 0) return rc;
  }
  // Non-blocking and checked on the descriptor: a FIFO or device that has taken the file's place is not
  // waited for nor written.
  int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (created ? O_CREAT : 0), 0666);
  if (fd < 0) return OpenFailure(errno, path);
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !IsRegular(opened)) {
    close(fd);
    return failure::kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // What to remove again if the content cannot be written: the file the link names, now that it exists.
  std::string made;
  if (created) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      made = real;
      free(real);
    }
  }

  // The new bytes go over the old ones first and the file is cut to size last, so that a full disk hits
  // before anything of the old content beyond the new length is given up.
  FileWriter out(fd, 0);
  int err = Produce(content, out);
  if (err == 0 && TruncateRetrying(fd, out.End()) != 0) err = errno;
  if (err == 0 && SyncRetrying(fd) != 0) err = errno;
  if (err == 0) {
    Describe(fd, written);
    if (close(fd) == 0) return 0;
    err = errno;
    // Closed, and not known to be written: the old content goes back through a descriptor of its own, on
    // the same file.
    fd = OpenRetrying(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat again {};
    if (fd >= 0 && (fstat(fd, &again) != 0 || again.st_dev != opened.st_dev || again.st_ino != opened.st_ino)) {
      close(fd);
      fd = -1;
    }
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }

  if (created) {
    if (fd >= 0) close(fd);
    if (!made.empty()) unlink(made.c_str());
  } else if (fd >= 0) {
    (void)WriteAllAt(fd, copy, 0);
    (void)TruncateRetrying(fd, static_cast<off_t>(copy.size()));
    (void)SyncRetrying(fd);
    close(fd);
  }
  return WriteFailure(err);
}

enum class TempResult { Done, Failed, UseInPlace };

// Writes the new content to a temporary file next to `path` and renames it over `path`. `old` is the file being
// replaced, or null for a new file; `written` (when given) gets the new file.
TempResult ReplaceByRename(const std::string& path, const FileContent& content, const struct stat* old,
                           int& number, FileInfo* written) {
  std::string temp;
  const int fd = CreateTemporary(path, old != nullptr ? 0600 : 0666, temp);
  if (fd < 0) {
    const int err = errno;
    if (old != nullptr && (err == EACCES || err == EPERM || err == EROFS)) return TempResult::UseInPlace;
    number = OpenFailure(err, path);
    return TempResult::Failed;
  }
  const auto fail = [&](int err) {
    close(fd);
    unlink(temp.c_str());
    number = WriteFailure(err);
    return TempResult::Failed;
  };

  if (old != nullptr) {
    struct stat now {};
    if (fstat(fd, &now) != 0) return fail(errno);
    if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && fchown(fd, old->st_uid, old->st_gid) != 0) {
      // The old owner cannot be given back: the file is written in place instead.
      close(fd);
      unlink(temp.c_str());
      return TempResult::UseInPlace;
    }
    // After the chown, which clears set-id bits.
    if (fchmod(fd, old->st_mode & 07777) != 0) return fail(errno);
  }
  FileWriter out(fd, 0);
  if (const int err = Produce(content, out); err != 0) return fail(err);
  if (SyncRetrying(fd) != 0) return fail(errno);
  // Its time is final now; the file keeps it when it is renamed.
  Describe(fd, written);
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    number = WriteFailure(err);
    return TempResult::Failed;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    number = FailureFromErrno(err);
    return TempResult::Failed;
  }
  SyncDirectory(DirectoryOf(path));
  return TempResult::Done;
}

}  // namespace

WholeNewFile::WholeNewFile(const std::string& near, const FileContent& content, mode_t mode) {
  const int fd = CreateTemporary(near, mode, temp_);
  if (fd < 0) {
    error_ = errno;
    temp_.clear();
    return;
  }
  FileWriter out(fd, 0);
  error_ = Produce(content, out);
  if (error_ == 0 && SyncRetrying(fd) != 0) error_ = errno;
  if (close(fd) != 0 && error_ == 0) error_ = errno;
  if (error_ != 0) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

WholeNewFile::~WholeNewFile() {
  if (!temp_.empty()) unlink(temp_.c_str());
}

int WholeNewFile::Publish(const std::string& path) {
  if (temp_.empty()) return error_ != 0 ? error_ : ENOENT;
  if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // A file system that cannot rename without replacing: a second name, never over another file, then
    // the temporary one goes.
    if (link(temp_.c_str(), path.c_str()) != 0) return errno;
    unlink(temp_.c_str());
  }
  temp_.clear();
  SyncDirectory(DirectoryOf(path));
  return 0;
}

std::string ResolvePath(std::string_view name) {
  std::string given(name);
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  if (given.empty() || Exists(given)) return given;

  // Components with the separators as given; only the names between them are looked up.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = given.find('/', start);
    parts.push_back(given.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }

  std::string result;
  bool matching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    const std::string& part = parts[i];
    if (!matching || part.empty() || part == "." || part == "..") {
      result += part;
      continue;
    }
    if (Exists(result + part)) {
      result += part;
      continue;
    }
    const std::string dir = result.empty() ? std::string(".") : result;
    const std::string found = FindFolded(dir, part);
    if (found.empty()) {
      matching = false;  // the rest is kept as typed: it names something new
      result += part;
    } else {
      result += found;
    }
  }
  return result;
}

FileInfo LookUp(std::string_view name) {
  FileInfo info;
  const std::string path = ResolvePath(name);
  if (path.empty()) return info;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    info.failure = OpenFailure(errno, path);
    return info;
  }
  return InfoOf(st);
}

bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.failure == 0 && b.failure == 0 && a.device == b.device && a.inode == b.inode;
}

bool Unchanged(const FileInfo& before, const FileInfo& now) {
  return SameFile(before, now) && before.size == now.size && before.modifiedNs == now.modifiedNs;
}

int ReadWholeFile(std::string_view name, std::string& out, FileInfo* read) {
  const std::string path = ResolvePath(name);
  out.clear();
  if (path.empty()) return failure::kFileNotFound;
  return ReadResolved(path, out, kMaxFileBytes, read);
}

int ReadFileInPieces(std::string_view name, const std::function<bool(std::string_view)>& take) {
  const std::string path = ResolvePath(name);
  if (path.empty()) return failure::kFileNotFound;
  int fd = -1;
  struct stat st {};
  if (const int opened = OpenRegular(path, fd, st); opened != 0) return opened;
  constexpr size_t kPiece = size_t{64} << 10;
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kPiece);
  int number = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer.get(), kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) number = ReadFailure(errno);
    if (n <= 0 || !take(std::string_view(buffer.get(), static_cast<size_t>(n)))) break;
  }
  close(fd);
  return number;
}

void FileWriter::Put(std::string_view bytes) {
  if (error_ != 0 || bytes.empty()) return;
  if (bytes.size() > kGather - used_) {
    if (Flush() != 0) return;
    if (bytes.size() >= kGather) {
      error_ = WriteAllAt(fd_, bytes, offset_);
      offset_ += static_cast<off_t>(bytes.size());
      return;
    }
  }
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kGather);
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

int FileWriter::Flush() {
  if (error_ == 0 && used_ > 0) {
    error_ = WriteAllAt(fd_, std::string_view(buffer_.get(), used_), offset_);
    offset_ += static_cast<off_t>(used_);
    used_ = 0;
  }
  return error_;
}

int FileWriter::Finish() { return Flush(); }

int ReplaceFile(std::string_view name, std::string_view bytes) {
  return ReplaceFile(name, [bytes](ByteSink& out) { out.Put(bytes); });
}

int ReplaceFile(std::string_view name, const FileContent& content, FileInfo* written) {
  const std::string resolved = ResolvePath(name);
  if (resolved.empty()) return failure::kFileNotFound;

  struct stat link {};
  if (lstat(resolved.c_str(), &link) != 0) {
    if (errno != ENOENT) return OpenFailure(errno, resolved);
    int number = 0;
    ReplaceByRename(resolved, content, nullptr, number, written);
    return number;
  }

  std::string path = resolved;
  bool inPlace = false;
  if (S_ISLNK(link.st_mode)) {
    // The link stays; the file it points to gets the new content.
    inPlace = true;
    char* real = realpath(resolved.c_str(), nullptr);
    if (real == nullptr) {
      if (errno != ENOENT) return OpenFailure(errno, resolved);
      // A dangling link: the file it names is created through it.
      return ReplaceInPlace(resolved, content, OldFile::Absent, written);
    }
    path = real;
    free(real);
  }

  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return OpenFailure(errno, path);
  // A document is saved only as a regular file: a FIFO without a reader would block, and a device or a
  // socket is not a file that can be replaced.
  if (!IsRegular(st)) return failure::kAccessDenied;
  if (st.st_nlink > 1) inPlace = true;
  // A file this user may not write is not replaced behind its back, even where the directory would allow
  // the rename.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FailureFromErrno(errno);

  if (!inPlace) {
    int number = 0;
    switch (ReplaceByRename(path, content, &st, number, written)) {
      case TempResult::Done: return 0;
      case TempResult::Failed: return number;
      case TempResult::UseInPlace: break;
    }
  }
  return ReplaceInPlace(path, content, OldFile::Exists, written);
}

}  // namespace console
