#include "console/platform/edit_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "console/platform/files.h"
#include "console/platform/write_all.h"

namespace console {

namespace {

// A lock line is short; more than this is not read.
constexpr size_t kMaxLockBytes = 512;

std::string UserName(uid_t uid) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> room(hint > 0 ? static_cast<size_t>(hint) : 4096);
  for (int attempt = 0; attempt < 4; ++attempt) {
    passwd entry{};
    passwd* found = nullptr;
    const int rc = getpwuid_r(uid, &entry, room.data(), room.size(), &found);
    if (rc == ERANGE) {
      room.resize(room.size() * 4);
      continue;
    }
    if (rc == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') return found->pw_name;
    break;
  }
  return std::to_string(uid);
}

// Splits a path at its last "/": the directory ("." for none, "/" for the root) and the name after it.
void Split(const std::string& path, std::string& dir, std::string& base) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// The path with symbolic links and "." / ".." taken out; empty when it cannot be had.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result = real;
  free(real);
  return result;
}

// Writes `line` to the new file open on `fd` and notes which file it is in `held`. Returns 0 or an errno value.
int Fill(int fd, std::string_view line, HeldLock& held) {
  // Readable by everyone, whatever the umask: who holds a lock is what it is for.
  if (fchmod(fd, 0644) != 0) return errno;
  if (const int err = WriteAll(fd, line); err != 0) return err;
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  held.device = st.st_dev;
  held.inode = st.st_ino;
  return 0;
}

// The lock at `path` as a new file holding `line`, never a part of it: written under a temporary name and linked
// to its own, which fails when a lock is there. Where the file system has no hard links the lock is created in
// place, exclusively. Returns 0 (with `held` set), EEXIST, or another errno value.
int Create(const std::string& path, std::string_view line, HeldLock& held) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = Fill(fd, line, held);
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && link(temp.c_str(), path.c_str()) != 0) err = errno;
  unlink(temp.c_str());
  if (err == 0) {
    held.path = path;
    held.line = std::string(line);
    return 0;
  }
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK) return err;

  const int direct = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
  if (direct < 0) return errno;
  err = Fill(direct, line, held);
  if (close(direct) != 0 && err == 0) err = errno;
  if (err != 0) {
    unlink(path.c_str());
    return err;
  }
  held.path = path;
  held.line = std::string(line);
  return 0;
}

// A lock file as found.
struct Found {
  int error = 0;  // 0: read; ENOENT: gone; else it cannot be read (or is no regular file)
  dev_t device = 0;
  ino_t inode = 0;
  std::string text;                // what it holds (its first kMaxLockBytes)
  std::optional<LockOwner> owner;  // nullopt: it holds no lock line
};

Found Read(const std::string& path) {
  Found found;
  // Never through a symbolic link, nor waiting on a FIFO put there.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    found.error = errno;
    return found;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    found.error = EACCES;
    return found;
  }
  found.device = st.st_dev;
  found.inode = st.st_ino;
  std::string& text = found.text;
  text.assign(kMaxLockBytes, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      found.error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(got);
  if (found.error == 0) found.owner = ParseLockLine(text);
  return found;
}

// The holder still has the file open, as far as can be told from here.
bool StillRunning(const LockOwner& holder, const LockOwner& self) {
  if (holder.host != self.host) return true;
  if (holder.pid == self.pid) return false;
  return kill(holder.pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

LockOwner ThisProcess() {
  LockOwner self;
  self.pid = getpid();
  self.user = UserName(geteuid());
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) self.host = host;
  if (self.host.empty()) self.host = "localhost";
  return self;
}

std::string LockLine(const LockOwner& owner) {
  return owner.user + "@" + owner.host + " " + std::to_string(owner.pid) + "\n";
}

std::optional<LockOwner> ParseLockLine(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(space + 1);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  long long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0 || pid > INT_MAX) return std::nullopt;
  const std::string_view who = text.substr(0, space);
  const size_t at = who.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == who.size()) return std::nullopt;
  LockOwner owner;
  owner.user = std::string(who.substr(0, at));
  owner.host = std::string(who.substr(at + 1));
  owner.pid = static_cast<pid_t>(pid);
  return owner;
}

std::string LockPathFor(std::string_view name, std::string_view suffix) {
  const std::string resolved = ResolvePath(name);
  if (resolved.empty()) return {};
  std::string file;
  struct stat st {};
  if (stat(resolved.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return {};
    file = RealPath(resolved);
  } else {
    if (errno != ENOENT) return {};
    std::string dir, base;
    Split(resolved, dir, base);
    if (base.empty() || base == "." || base == "..") return {};
    const std::string realDir = RealPath(dir);
    if (realDir.empty()) return {};
    file = (realDir == "/" ? realDir : realDir + "/") + base;
  }
  if (file.empty()) return {};
  std::string dir, base;
  Split(file, dir, base);
  return (dir == "/" ? dir : dir + "/") + "." + base + std::string(suffix);
}

LockAttempt TakeLock(const std::string& path, const LockOwner& self) {
  LockAttempt attempt;
  if (path.empty()) return attempt;
  const std::string line = LockLine(self);
  // A lock that goes while it is looked at, or a stale one removed, gives another try.
  for (int tries = 0; tries < 3; ++tries) {
    const int err = Create(path, line, attempt.lock);
    if (err == 0) {
      attempt.state = LockState::Taken;
      return attempt;
    }
    if (err != EEXIST) return attempt;
    const Found found = Read(path);
    if (found.error == ENOENT) continue;
    if (found.error != 0) {
      attempt.state = LockState::HeldByOther;  // by someone this user may not even see
      return attempt;
    }
    if (found.owner && StillRunning(*found.owner, self)) {
      attempt.state = LockState::HeldByOther;
      attempt.holder = found.owner;
      return attempt;
    }
    // Stale: removed only if it is still the file that was read.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (st.st_dev != found.device || st.st_ino != found.inode) continue;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return attempt;
  }
  return attempt;
}

void ReleaseLock(HeldLock& lock) {
  if (!lock.path.empty()) {
    // The file and its line both: a lock made in the place of one removed by hand may have its inode.
    const Found found = Read(lock.path);
    if (found.error == 0 && found.device == lock.device && found.inode == lock.inode && found.text == lock.line)
      unlink(lock.path.c_str());
  }
  lock = HeldLock{};
}

}  // namespace console
