/*
 * Checks the lock files that mark a document as open: the text of a lock line, the place of the
 * lock for a given name, and taking and releasing it. The tests work on real files in temporary
 * directories and use the pids of ended and running processes to make stale and live locks.
 * TakeLock answers with a state, a holder if one is known, and a HeldLock that ReleaseLock needs
 * later. Cases about permissions run in a child process under an unprivileged user.
 */
#include "console/platform/edit_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using testing_support::DeadPid;
using testing_support::InChild;
using testing_support::IsRoot;
using testing_support::kNobody;
using testing_support::RunAs;
using testing_support::TempDir;

constexpr std::string_view kSuffix = ".lk";

LockOwner Owner(std::string user, std::string host, pid_t pid) {
  return LockOwner{std::move(user), std::move(host), pid};
}

TEST(EditLock, LockLinesReadBackAndAnythingElseIsNoLock) {
  const LockOwner owner = Owner("ann", "desk.example.org", 4242);
  EXPECT_EQ(LockLine(owner), "ann@desk.example.org 4242\n");
  EXPECT_EQ(ParseLockLine(LockLine(owner)), owner);
  EXPECT_EQ(ParseLockLine("a b@host 7\r\nmore"), Owner("a b", "host", 7)) << "the first line; the last space and @";
  EXPECT_EQ(ParseLockLine("me@x@host 7"), Owner("me@x", "host", 7));
  // User and host must not be empty, and the pid must be a positive number that fits its type and
  // ends the line. So 0, -3, 12a and the eleven-digit number fail, and so does the space after the
  // last 5.
  for (std::string_view bad : {"", "\n", "ann@desk", "ann@desk x", "ann@desk 0", "ann@desk -3", "ann@desk 12a",
                               "ann@desk 99999999999", "@desk 5", "ann@ 5", "anndesk 5", "ann@desk 5 "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseLockLine(bad), std::nullopt);
  }
  const LockOwner self = ThisProcess();
  EXPECT_EQ(self.pid, getpid());
  EXPECT_FALSE(self.user.empty());
  EXPECT_FALSE(self.host.empty());
}

TEST(EditLock, EveryNameOfOneFileGivesOneLockBesideTheFileItself) {
  TempDir dir;
  // The temporary directory may itself be reached through a symlink. The expected locks are
  // canonical paths, so they are built from the canonical directory.
  const std::string real = fs::canonical(dir.path()).string();
  fs::create_directories(dir.File("Letters"));
  dir.Write("Letters/dear.txt", "x");
  fs::create_symlink("Letters/dear.txt", dir.File("link.txt"));
  fs::create_symlink("Letters", dir.File("folder"));
  struct Case {
    std::string name;
    std::string lock;  // empty: none
  };
  // The lock is a dot, the name as it is on disk and the suffix: LETTERS/DEAR.TXT finds
  // Letters/dear.txt and gives .dear.txt.lk. Two spellings with different locks would let one
  // document be opened twice. Directories, devices and names in a missing directory get an empty
  // path.
  const Case cases[] = {
      {dir.File("Letters/dear.txt"), real + "/Letters/.dear.txt.lk"},
      {dir.File("LETTERS/DEAR.TXT"), real + "/Letters/.dear.txt.lk"},
      {dir.path() + "\\letters\\Dear.Txt", real + "/Letters/.dear.txt.lk"},
      {dir.File("link.txt"), real + "/Letters/.dear.txt.lk"},
      {dir.File("folder/../Letters/dear.txt"), real + "/Letters/.dear.txt.lk"},
      {dir.File("FOLDER/NEW.TXT"), real + "/Letters/.NEW.TXT.lk"},  // a new file: beside it, as typed
      {dir.File("nodir/NEW.TXT"), ""},
      {dir.File("Letters"), ""},
      {dir.File("Letters/"), ""},
      {"/dev/null", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LockPathFor(c.name, kSuffix), c.lock);
  }
}

TEST(EditLock, AStaleLockIsTakenOverAndALiveOneIsReported) {
  const LockOwner self = ThisProcess();
  struct Case {
    std::string name;
    std::optional<std::string> there;  // the lock file found, nullopt: none
    LockState state;
    std::optional<LockOwner> holder;
  };
  // Used twice: on this host the ended process makes the lock stale, while under another host's
  // name the same pid proves nothing and the lock must stand.
  const pid_t dead = DeadPid();
  // The parent process surely runs while the test does, so its pid makes a live lock. Pid 1 runs
  // too, but an ordinary user may not signal it, and that refusal must not be taken for an ended
  // process.
  const Case cases[] = {
      {"none", std::nullopt, LockState::Taken, std::nullopt},
      {"a process of this host that has ended", "old@" + self.host + " " + std::to_string(dead) + "\n",
       LockState::Taken, std::nullopt},
      {"this process's pid, from a run that ended", "old@" + self.host + " " + std::to_string(self.pid) + "\n",
       LockState::Taken, std::nullopt},
      {"no lock line", "garbage", LockState::Taken, std::nullopt},
      {"empty", "", LockState::Taken, std::nullopt},
      {"a running process of this host", "ann@" + self.host + " " + std::to_string(getppid()) + "\n",
       LockState::HeldByOther, Owner("ann", self.host, getppid())},
      {"pid 1, another user's", "root@" + self.host + " 1\n", LockState::HeldByOther, Owner("root", self.host, 1)},
      {"another host, whatever the pid", "bob@elsewhere " + std::to_string(dead) + "\n", LockState::HeldByOther,
       Owner("bob", "elsewhere", dead)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File(".doc.lk");
    if (c.there) dir.Write(".doc.lk", *c.there);
    LockAttempt attempt = TakeLock(path, self);
    EXPECT_EQ(attempt.state, c.state);
    EXPECT_EQ(attempt.holder, c.holder);
    if (c.state == LockState::Taken) {
      EXPECT_EQ(attempt.lock.path, path);
      // A stale line is replaced as a whole, so nothing of the earlier owner is left in the file.
      EXPECT_EQ(dir.Read(".doc.lk"), LockLine(self));
      struct stat st {};
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u) << "others may read who has the file open";
    } else {
      EXPECT_EQ(attempt.lock.path, "");
      EXPECT_EQ(dir.Read(".doc.lk"), *c.there) << "another program's lock is left as it is";
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary left";
  }
}

TEST(EditLock, ALockThatCannotBeReadIsHeldAndWhereNoneCanBeWrittenThereIsNone) {
  TempDir dir;
  // The child runs as another user when the tests run as root, and must be able to enter the
  // directory.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  fs::create_directories(dir.File("ro"));
  fs::create_directories(dir.File("rw"));
  // Each is a lock line, but one that cannot be read as the lock: the holder is not known.
  dir.Write("elsewhere", "ann@elsewhere 5\n");
  fs::create_symlink("../elsewhere", dir.File("rw/.link.lk"));  // never read through a link
  dir.Write("rw/.secret.lk", "ann@elsewhere 5\n");
  ASSERT_EQ(chmod(dir.File("rw/.secret.lk").c_str(), 0), 0);
  fs::create_directories(dir.File("rw/.dir.lk"));
  // With the directory handed to the child's user, a lock could be written there. HeldByOther then
  // comes from the unreadable entry and not from a directory closed to writing. The entries keep
  // their owner, so mode 0 still shuts the child out of .secret.lk.
  if (IsRoot()) {
    ASSERT_EQ(chown(dir.File("rw").c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(dir.File("ro").c_str(), 0555), 0);

  struct Case {
    std::string path;
    LockState state;
  };
  const Case cases[] = {
      {dir.File("rw/.link.lk"), LockState::HeldByOther},
      {dir.File("rw/.secret.lk"), LockState::HeldByOther},
      {dir.File("rw/.dir.lk"), LockState::HeldByOther},
      {dir.File("ro/.doc.lk"), LockState::None},
      {dir.File("nodir/.doc.lk"), LockState::None},
      {"", LockState::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Root passes over permission bits, so the attempt is made in a child without root's rights.
    // The child reports by its return value, because a failed expectation inside it would not be
    // counted in this process.
    const int status = InChild(RunAs::Nobody, [&] {
      LockAttempt attempt = TakeLock(c.path, ThisProcess());
      if (attempt.state != c.state) return 1;
      if (attempt.holder || !attempt.lock.path.empty()) return 2;
      return 0;
    });
    EXPECT_EQ(status, 0) << "1 another state, 2 a holder or a lock";
  }
  EXPECT_FALSE(fs::exists(dir.File("ro/.doc.lk")));
  EXPECT_TRUE(fs::is_symlink(dir.File("rw/.link.lk")));
}

TEST(EditLock, ReleaseRemovesOnlyTheLockItMade) {
  const LockOwner self = ThisProcess();
  // Same user and host, but the pid of the running parent: the two lock lines differ in the pid
  // alone.
  const LockOwner other = Owner(self.user, self.host, getppid());
  TempDir dir;
  const std::string path = dir.File(".doc.lk");

  LockAttempt mine = TakeLock(path, self);
  ASSERT_EQ(mine.state, LockState::Taken);
  ReleaseLock(mine.lock);
  EXPECT_FALSE(fs::exists(path));
  // The release empties the path in the HeldLock, which is what makes the second call below
  // harmless.
  EXPECT_EQ(mine.lock.path, "");
  ReleaseLock(mine.lock);  // nothing held: nothing done

  // This program's lock removed by hand and another program's made in its place, perhaps with its inode: a
  // release must leave it. So must a second release of a copy.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    LockAttempt first = TakeLock(path, self);
    ASSERT_EQ(first.state, LockState::Taken);
    // The copy keeps its path when the release clears the one in first, so it can stand for a
    // second release that comes too late.
    const HeldLock copy = first.lock;
    // The unlink frees the inode, and the next lock may be given the same number. Path and inode
    // together are then not enough to tell the two locks apart.
    ASSERT_EQ(unlink(path.c_str()), 0);
    LockAttempt second = TakeLock(path, other);
    ASSERT_EQ(second.state, LockState::Taken);
    ReleaseLock(first.lock);
    EXPECT_EQ(dir.Read(".doc.lk"), LockLine(other));
    // This release does remove the file, though the line names the parent's pid: what counts is
    // that the HeldLock belongs to the lock now there.
    ReleaseLock(second.lock);
    EXPECT_FALSE(fs::exists(path));
    HeldLock again = copy;
    LockAttempt third = TakeLock(path, other);
    ReleaseLock(again);
    EXPECT_TRUE(fs::exists(path));
    ReleaseLock(third.lock);
  }
}

}  // namespace
}  // namespace console
