/*
 * Tests path lookup, whole-file reading and file replacement on real files, in a fresh directory
 * for each test. ReplaceFile has two ways to write: a temporary renamed over the old file, or a
 * write in place where a rename would lose a link or an owner or the directory takes no new file.
 * The inode number tells the two apart, and a search for dot names shows whether a temporary was
 * left. Cases that need fewer rights, a size limit or a guard against blocking run in a child,
 * whose return value carries the failure number back.
 */
#include "console/platform/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/pure/failure.h"
#include "tests/support/child_process.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing_support::InChild;
using testing_support::IsRoot;
using testing_support::kNobody;
using testing_support::RunAs;

// The shared fixture: SetUp makes the directory, P builds names in it, and TearDown removes it
// whatever modes the test has left behind.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X letters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/files_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    chmod(dir_.c_str(), 0755);  // the unprivileged child must be able to get in
  }
  void TearDown() override {
    // A directory left at 0555 would not let its entries be removed, so each gets its write bit
    // back before the iterator goes into it. Symlinks are passed over because chmod follows them
    // and would change the target instead.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      if (e.is_directory() && !e.is_symlink()) chmod(e.path().c_str(), 0755);
    }
    fs::remove_all(dir_);
  }

  std::string P(const std::string& name) const { return dir_ + "/" + name; }

  // Truncates a file that is already there and so keeps its inode, its mode and its other hard
  // links. The tests rely on this when they put old content back into a linked file.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
  }
  // A missing file reads as an empty string, so tests that expect a file to be absent ask
  // fs::exists instead.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Does not follow a symlink: the inode and mode are those of the name itself.
  static struct stat Lstat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
  }
  // Names in `dir` that start with a dot: temporaries left behind.
  static std::vector<std::string> Hidden(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with(".")) names.push_back(name);
    }
    return names;
  }
  // Gives `path` to the user the permission cases run as.
  static void GiveToChild(const std::string& path) {
    // Without root the files already belong to the user the tests run as. With root they are
    // handed over, or the child would meet them as a stranger and the owner's mode bits would not
    // apply.
    if (IsRoot()) {
      ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
    }
  }

  std::string dir_;
};

// ---- ResolvePath ----

TEST_F(FilesTest, ResolvePathMatchesEachComponentLikeDos) {
  fs::create_directories(P("Docs/Sub"));
  fs::create_directories(P("Multi"));
  Put(P("Docs/Letter.TXT"), "");
  Put(P("Docs/Sub/deep.doc"), "");
  // These names differ in letter case alone, so the directory needs a case-sensitive file system.
  // Capitals come before small letters in byte order: NOTES.TXT is before Notes.txt since O is
  // 0x4F and o is 0x6F, and both are before notes.TXT.
  for (const char* n : {"notes.TXT", "NOTES.TXT", "Notes.txt", "README", "Readme"}) Put(P("Multi/") + n, "");
  // 0xC4 and 0xE4 are 0x20 apart, as an ASCII capital is from its small letter. A fold that did
  // not stop at Z would take one for the other.
  Put(P("Multi/\xC4.txt"), "");

  struct Case {
    std::string name;
    std::string want;
  };
  const Case cases[] = {
      {P("Docs/Letter.TXT"), P("Docs/Letter.TXT")},
      {P("DOCS/LETTER.TXT"), P("Docs/Letter.TXT")},
      {P("docs/sub/DEEP.DOC"), P("Docs/Sub/deep.doc")},
      {dir_ + "\\DOCS\\SUB\\Deep.Doc", P("Docs/Sub/deep.doc")},
      {P("Multi/nOtEs.TxT"), P("Multi/NOTES.TXT")},  // first in byte order
      {P("Multi/Readme"), P("Multi/Readme")},        // the exact name beats a smaller match
      {P("Multi/README"), P("Multi/README")},
      {P("Multi/reADme"), P("Multi/README")},
      {P("Multi/\xE4.TXT"), P("Multi/\xE4.TXT")},    // only ASCII letters fold
      {P("DOCS/NEW.TXT"), P("Docs/NEW.TXT")},        // a new file keeps the name typed
      {P("NODIR/DOCS/LETTER.TXT"), P("NODIR/DOCS/LETTER.TXT")},  // after a miss, the rest as given
      {P("DOCS//SUB/./DEEP.DOC"), P("Docs//Sub/./deep.doc")},
      {P("DOCS/SUB/../LETTER.TXT"), P("Docs/Sub/../Letter.TXT")},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    EXPECT_EQ(ResolvePath(c.name), c.want);
  }
}

TEST_F(FilesTest, ResolvePathWorksOnRelativeNames) {
  fs::create_directories(P("Docs"));
  Put(P("Docs/Letter.TXT"), "");
  const fs::path cwd = fs::current_path();
  // The working directory belongs to the whole process. The three answers are collected first and
  // checked after the way back, so no failed check can leave later tests in a directory that is
  // gone.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const std::string a = ResolvePath("DOCS\\LETTER.TXT");
  const std::string b = ResolvePath("./docs/letter.txt");
  const std::string c = ResolvePath("LETTER.TXT");
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  EXPECT_EQ(a, "Docs/Letter.TXT");
  EXPECT_EQ(b, "./Docs/Letter.TXT");
  // No such name lies in the directory itself, just in Docs, so the name comes back as typed.
  EXPECT_EQ(c, "LETTER.TXT");
}

// ---- LookUp and SameFile ----

TEST_F(FilesTest, LookUpTellsANewNameFromAMissingDirectoryAndFindsFilesInAnyCase) {
  fs::create_directories(P("Docs"));
  Put(P("Docs/Letter.txt"), "x");
  ASSERT_EQ(symlink("Letter.txt", P("Docs/link").c_str()), 0);
  ASSERT_EQ(symlink("gone", P("Docs/dangling").c_str()), 0);
  struct Case {
    std::string name;
    int failure;
    bool regular;
  };
  // A missing last component is a new file and gives kFileNotFound, while a missing or
  // non-directory component before it gives kPathNotFound. The directory Docs does exist, so it
  // has failure 0 and is told from a file by regular alone.
  const Case cases[] = {
      {P("Docs/Letter.txt"), 0, true},
      {P("DOCS/LETTER.TXT"), 0, true},
      {P("docs\\letter.txt"), 0, true},
      {P("Docs/link"), 0, true},
      {P("Docs"), 0, false},
      {P("Docs/new.txt"), failure::kFileNotFound, false},
      {P("Docs/dangling"), failure::kFileNotFound, false},  // saving creates the file it names
      {P("nodir/new.txt"), failure::kPathNotFound, false},
      {P("Docs/Letter.txt/below"), failure::kPathNotFound, false},
      {"", failure::kFileNotFound, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    const FileInfo info = LookUp(c.name);
    EXPECT_EQ(info.failure, c.failure);
    EXPECT_EQ(info.regular, c.regular);
  }
}

TEST_F(FilesTest, SameFileIsOneDeviceAndInodeWhateverTheName) {
  fs::create_directories(P("Docs"));
  Put(P("Docs/Letter.txt"), "x");
  Put(P("Docs/other.txt"), "x");
  ASSERT_EQ(symlink("Letter.txt", P("Docs/link").c_str()), 0);
  // A second name for the same inode, with no link to follow: comparing resolved paths would call
  // these two files different.
  ASSERT_EQ(link(P("Docs/Letter.txt").c_str(), P("hard").c_str()), 0);
  const std::string letter = P("Docs/Letter.txt");
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {letter, letter, true},
      {letter, P("DOCS/letter.TXT"), true},
      {letter, P("Docs/./../Docs/Letter.txt"), true},
      {letter, P("Docs/link"), true},
      {letter, P("hard"), true},
      {letter, P("Docs/other.txt"), false},
      {P("Docs/new.txt"), P("Docs/new.txt"), false},  // nothing there is no file
      {letter, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameFile(LookUp(c.a), LookUp(c.b)), c.same);
  }
}

TEST_F(FilesTest, AReadOrAWriteTellsTheFileAsItIsAfterAndUnchangedSeesEveryWriteSince) {
  Put(P("read"), "read me");
  Put(P("plain"), "old");  // replaced by a rename
  Put(P("target"), "old");
  ASSERT_EQ(symlink("target", P("link").c_str()), 0);  // written in place
  Put(P("one"), "old");
  ASSERT_EQ(link(P("one").c_str(), P("two").c_str()), 0);  // written in place
  std::string bytes;
  FileInfo read;
  ASSERT_EQ(ReadWholeFile(P("READ"), bytes, &read), 0);
  // What the read reported must agree with a fresh look, or a file would seem changed by others
  // right after it was opened.
  EXPECT_TRUE(Unchanged(read, LookUp(P("read"))));
  EXPECT_EQ(read.size, 7);
  for (const std::string name : {"plain", "link", "one", "new"}) {
    SCOPED_TRACE(name);
    FileInfo written;
    // The four names cover a rename, a write through a symlink, a write to a hard-linked file and
    // a new file. After a rename the report must describe the new inode, not the one that was
    // replaced.
    ASSERT_EQ(ReplaceFile(P(name), [](ByteSink& out) { out.Put("new text"); }, &written), 0);
    EXPECT_TRUE(Unchanged(written, LookUp(P(name))));
    EXPECT_EQ(written.size, 8);
  }

  // Each of these changes the file after it was looked at.
  const timespec past[2] = {{1000000000, 5}, {1000000000, 5}};
  struct Case {
    std::string name;
    std::function<void(const std::string&)> change;
  };
  const Case cases[] = {
      {"a touch", [](const std::string& path) { utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }},
      {"a longer text", [](const std::string& path) { Put(path, "a longer text"); }},
      {"another file of the same size and time in its place",
       [&](const std::string& path) {
         // Both texts are eight bytes long and both files get the same time, so size and time
         // stamp agree. The two files exist side by side until the rename, so their inodes surely
         // differ.
         Put(path + ".new", "same siz");
         ASSERT_EQ(utimensat(AT_FDCWD, (path + ".new").c_str(), past, 0), 0);
         ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(P("f"), "original");
    // With the time set far back, a write that follows at once gets a clearly different stamp even
    // where the file system's clock is coarse.
    ASSERT_EQ(utimensat(AT_FDCWD, P("f").c_str(), past, 0), 0);
    const FileInfo before = LookUp(P("f"));
    // Looking twice without a change must agree; otherwise the check after the change would prove
    // nothing.
    EXPECT_TRUE(Unchanged(before, LookUp(P("f"))));
    c.change(P("f"));
    EXPECT_FALSE(Unchanged(before, LookUp(P("f"))));
  }
  EXPECT_FALSE(Unchanged(LookUp(P("new")), LookUp(P("gone")))) << "nothing there";
}

// ---- ReadWholeFile ----

TEST_F(FilesTest, ReadWholeFileIsByteExact) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // The s suffix keeps the NUL and the byte after it. As a plain literal the text would end at the
  // NUL.
  bytes += "\r\n\x1A\0\xFF"s;
  bytes += std::string(300000, '\xFF');  // more than one read
  fs::create_directories(P("Docs"));
  Put(P("Docs/DATA.BIN"), bytes);
  // Old content in the string must be replaced, not added to.
  std::string out = "stale";
  ASSERT_EQ(ReadWholeFile(dir_ + "\\docs\\data.bin", out), 0);
  EXPECT_EQ(out, bytes);

  Put(P("empty"), "");
  // The string still holds the 300261 bytes of the first read, and an empty file has to clear
  // them.
  ASSERT_EQ(ReadWholeFile(P("EMPTY"), out), 0);
  EXPECT_EQ(out, "");
}

TEST_F(FilesTest, ReadWholeFileFailureNumbers) {
  Put(P("file"), "x");
  fs::create_directories(P("dir"));
  struct Case {
    std::string name;
    int want;
  };
  const Case cases[] = {
      {P("missing.txt"), failure::kFileNotFound},
      {P("nodir/missing.txt"), failure::kPathNotFound},
      {P("file/below"), failure::kPathNotFound},
      {P("dir"), failure::kAccessDenied},
      {"", failure::kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    std::string out;
    EXPECT_EQ(ReadWholeFile(c.name, out), c.want);
    EXPECT_EQ(out, "");
  }

  Put(P("secret"), "x");
  chmod(P("secret").c_str(), 0000);
  // Root may read a file of mode 0, so the refusal shows just in a child without root's rights.
  EXPECT_EQ(InChild(RunAs::Nobody,
                    [&] {
                      std::string out;
                      return ReadWholeFile(P("secret"), out);
                    }),
            failure::kAccessDenied);
}

// A special file refused must be refused at once: run in a child that a blocked call cannot hold (255).
int WithinTwoSeconds(const std::function<int()>& fn) {
  return InChild(RunAs::Self, [&] {
    // The signal ends the child by default if the call is still blocked after two seconds. The
    // timer is set inside the child and does not touch the test process.
    alarm(2);
    return fn();
  });
}

// Binds a Unix socket at `path` in a child that keeps it; the node stays after the child ends.
void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a short fixed array. The path must be smaller than it, so that a zero byte of the
  // cleared struct is left to end the name.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  path.copy(addr.sun_path, path.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << path;
  // Closing the descriptor ends the socket but leaves its node in the directory, and the node is
  // all the tests need.
  close(fd);
}

TEST_F(FilesTest, ReadWholeFileRefusesAnythingButARegularFileAtOnce) {
  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("fifo", P("to-fifo").c_str()), 0);
  MakeSocket(P("sock"));
  fs::create_directories(P("dir"));
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end. /dev/null
  // would pass as an empty document if the file type were not looked at.
  for (const std::string& name : {P("fifo"), P("FIFO"), P("to-fifo"), P("sock"), P("dir"), "/dev/null"s,
                                  "/dev/zero"s}) {
    SCOPED_TRACE("name '" + name + "'");
    EXPECT_EQ(WithinTwoSeconds([&] {
                std::string out;
                const int rc = ReadWholeFile(name, out);
                // 254 stands for bytes handed out by a read that had to be refused, and keeps that
                // apart from the expected failure number.
                return out.empty() ? rc : 254;
              }),
              failure::kAccessDenied);
  }
}

TEST_F(FilesTest, ReadWholeFileRefusesAFileTooLargeForADocument) {
  // Sparse files: nothing is written to the disk.
  Put(P("largest"), "");
  // Growing the file this way leaves a hole, so it has the full size without the data. The limit
  // itself is still accepted, and one byte more is refused.
  fs::resize_file(P("largest"), kMaxFileBytes);
  Put(P("too-large"), "");
  fs::resize_file(P("too-large"), kMaxFileBytes + 1);
  std::string out;
  EXPECT_EQ(ReadWholeFile(P("largest"), out), 0);
  EXPECT_EQ(out.size(), kMaxFileBytes);
  EXPECT_EQ(ReadWholeFile(P("too-large"), out), failure::kOutOfMemory);
  // The string held the largest document from the read before, so a refusal must also drop what
  // was there.
  EXPECT_TRUE(out.empty());
}

// ---- ReplaceFile ----

TEST_F(FilesTest, ReplaceFileRefusesASpecialFileWithoutBlocking) {
  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("fifo", P("to-fifo").c_str()), 0);
  MakeSocket(P("sock"));
  for (const std::string& name : {P("fifo"), P("to-fifo"), P("sock"), "/dev/null"s}) {
    SCOPED_TRACE("name '" + name + "'");
    // Opening a FIFO for writing normally waits for a reader, so this call too needs the time
    // limit.
    EXPECT_EQ(WithinTwoSeconds([&] { return ReplaceFile(name, "document"); }), failure::kAccessDenied);
  }
  // A temporary renamed over the FIFO would have turned the name into a regular file.
  EXPECT_EQ(Lstat(P("fifo")).st_mode & S_IFMT, static_cast<mode_t>(S_IFIFO));
  EXPECT_TRUE(fs::is_symlink(P("to-fifo")));
  EXPECT_TRUE(Hidden(dir_).empty());
}

TEST_F(FilesTest, ReplaceFileCreatesANewFileWithTheUmaskMode) {
  fs::create_directories(P("Docs"));
  // The mask can be read just by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the new file is expected to have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  // The length is given because the text holds a NUL: three letters, the NUL, CR, LF and 0x1A make
  // 7 bytes.
  const std::string bytes("new\0\r\n\x1A", 7);
  ASSERT_EQ(ReplaceFile(P("DOCS/NEW.TXT"), bytes), 0);
  EXPECT_EQ(Slurp(P("Docs/NEW.TXT")), bytes);
  EXPECT_EQ(Lstat(P("Docs/NEW.TXT")).st_mode & 07777, 0666 & ~mask);
  EXPECT_TRUE(Hidden(P("Docs")).empty());

  EXPECT_EQ(ReplaceFile(P("nodir/NEW.TXT"), "x"), failure::kPathNotFound);
  EXPECT_EQ(ReplaceFile("", "x"), failure::kFileNotFound);
}

TEST_F(FilesTest, ReplaceFileRenamesOverTheOldFileKeepingItsMode) {
  fs::create_directories(P("Docs"));
  Put(P("Docs/Letter.TXT"), "old content that is longer");
  chmod(P("Docs/Letter.TXT").c_str(), 0640);
  // Noted before the write, to show afterwards that another file has taken the name.
  const ino_t oldInode = Lstat(P("Docs/Letter.TXT")).st_ino;

  ASSERT_EQ(ReplaceFile(P("DOCS/LETTER.TXT"), "new"), 0);  // the existing file, not a new LETTER.TXT
  EXPECT_EQ(Slurp(P("Docs/Letter.TXT")), "new");
  const struct stat st = Lstat(P("Docs/Letter.TXT"));
  // The replacement takes over the old file's mode. A new file would have got one from the umask.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(st.st_ino, oldInode);  // a new file took its place
  EXPECT_FALSE(fs::exists(P("Docs/LETTER.TXT")));
  EXPECT_TRUE(Hidden(P("Docs")).empty());

  fs::create_directories(P("adir"));
  EXPECT_EQ(ReplaceFile(P("adir"), "x"), failure::kAccessDenied);
  EXPECT_TRUE(fs::is_directory(P("adir")));
}

TEST_F(FilesTest, ReplaceFileThroughASymlinkKeepsTheLink) {
  fs::create_directories(P("real"));
  fs::create_directories(P("links"));
  Put(P("real/target.txt"), "old old old");
  chmod(P("real/target.txt").c_str(), 0604);
  const ino_t inode = Lstat(P("real/target.txt")).st_ino;
  ASSERT_EQ(symlink("../real/target.txt", P("links/link.txt").c_str()), 0);

  ASSERT_EQ(ReplaceFile(P("LINKS/LINK.TXT"), "new"), 0);
  EXPECT_TRUE(fs::is_symlink(P("links/link.txt")));
  EXPECT_EQ(fs::read_symlink(P("links/link.txt")), "../real/target.txt");
  EXPECT_EQ(Slurp(P("real/target.txt")), "new");
  // The target is written in place: the same inode and mode, with the link text unchanged.
  EXPECT_EQ(Lstat(P("real/target.txt")).st_ino, inode);
  EXPECT_EQ(Lstat(P("real/target.txt")).st_mode & 07777, 0604u);
  // Both directories are searched, since a temporary could have been made beside the link or
  // beside its target.
  EXPECT_TRUE(Hidden(P("real")).empty());
  EXPECT_TRUE(Hidden(P("links")).empty());

  // A link to a file that is not there yet: the file is made through it.
  ASSERT_EQ(symlink("later.txt", P("links/dangling").c_str()), 0);
  ASSERT_EQ(ReplaceFile(P("links/dangling"), "made"), 0);
  EXPECT_TRUE(fs::is_symlink(P("links/dangling")));
  EXPECT_EQ(Slurp(P("links/later.txt")), "made");
}

TEST_F(FilesTest, ReplaceFileWithHardLinksWritesInPlace) {
  // Both longer and shorter new content: the file must end up exactly the new bytes.
  for (const std::string& bytes : {"a much longer replacement\0text"s, std::string("x"),
                                  std::string()}) {
    // The old text has 16 bytes and the new ones 30, 1 and 0, so the file has to grow once and to
    // be cut twice.
    SCOPED_TRACE("new size " + std::to_string(bytes.size()));
    Put(P("one"), "old content here");
    // In the first round there is nothing to remove, which is no error. In later rounds link would
    // fail if the name were still there.
    fs::remove(P("two"));
    ASSERT_EQ(link(P("one").c_str(), P("two").c_str()), 0);
    const ino_t inode = Lstat(P("one")).st_ino;

    ASSERT_EQ(ReplaceFile(P("ONE"), bytes), 0);
    EXPECT_EQ(Slurp(P("one")), bytes);
    // A rename would have left the old text under the second name.
    EXPECT_EQ(Slurp(P("two")), bytes);
    EXPECT_EQ(Lstat(P("one")).st_ino, inode);
    EXPECT_EQ(Lstat(P("one")).st_nlink, 2u);
    EXPECT_TRUE(Hidden(dir_).empty());
  }
}

TEST_F(FilesTest, ReplaceFileRespectsPermissions) {
  // The child user owns `ro` and its files; the directory is read-only to it.
  fs::create_directories(P("ro"));
  fs::create_directories(P("rw"));
  Put(P("ro/writable"), "old writable");
  Put(P("ro/readonly"), "old readonly");
  Put(P("rw/readonly"), "old readonly");
  chmod(P("ro/writable").c_str(), 0644);
  chmod(P("ro/readonly").c_str(), 0444);
  chmod(P("rw/readonly").c_str(), 0444);
  for (const char* p : {"ro", "rw", "ro/writable", "ro/readonly", "rw/readonly"}) GiveToChild(P(p));
  // Done after the files are made, because an ordinary user can create nothing in a directory of
  // mode 0555.
  chmod(P("ro").c_str(), 0555);
  const ino_t inode = Lstat(P("ro/writable")).st_ino;

  // The directory cannot take a temporary: the file is written in place.
  EXPECT_EQ(InChild(RunAs::Nobody, [&] { return ReplaceFile(P("RO/WRITABLE"), "new"); }), 0);
  EXPECT_EQ(Slurp(P("ro/writable")), "new");
  // The same inode shows that the write went in place.
  EXPECT_EQ(Lstat(P("ro/writable")).st_ino, inode);

  EXPECT_EQ(InChild(RunAs::Nobody, [&] { return ReplaceFile(P("ro/readonly"), "new"); }), failure::kAccessDenied);
  EXPECT_EQ(Slurp(P("ro/readonly")), "old readonly");
  // A read-only file is not replaced behind its back even where the directory would allow it.
  EXPECT_EQ(InChild(RunAs::Nobody, [&] { return ReplaceFile(P("rw/readonly"), "new"); }), failure::kAccessDenied);
  EXPECT_EQ(Slurp(P("rw/readonly")), "old readonly");
  // A new file has no old one to write into, so a directory closed to writing leaves no way at
  // all.
  EXPECT_EQ(InChild(RunAs::Nobody, [&] { return ReplaceFile(P("ro/new"), "new"); }), failure::kAccessDenied);
  EXPECT_FALSE(fs::exists(P("ro/new")));
  EXPECT_TRUE(Hidden(P("ro")).empty());
  EXPECT_TRUE(Hidden(P("rw")).empty());
}

TEST_F(FilesTest, ReplaceFileKeepsAnOwnerItCannotGiveBack) {
  if (!IsRoot()) GTEST_SKIP() << "needs a file owned by another user: run as root";
  // Root's file, writable by all, in a directory of the child user: a rename would make it the child's.
  fs::create_directories(P("shared"));
  GiveToChild(P("shared"));
  Put(P("shared/roots"), "old");
  // The mode is set by chmod because the umask would have taken write bits away at creation. With
  // 0666 the child may write the file though it does not own it.
  chmod(P("shared/roots").c_str(), 0666);
  const ino_t inode = Lstat(P("shared/roots")).st_ino;

  EXPECT_EQ(InChild(RunAs::Nobody, [&] { return ReplaceFile(P("shared/roots"), "new by nobody"); }), 0);
  const struct stat st = Lstat(P("shared/roots"));
  EXPECT_EQ(Slurp(P("shared/roots")), "new by nobody");
  // A file the child had made would carry the child's user id, and the child has no right to give
  // it to root.
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_TRUE(Hidden(P("shared")).empty());
}

TEST_F(FilesTest, ReplaceFileOnAFullDiskLeavesTheOldFile) {
  // RLIMIT_FSIZE makes writes past 4 KiB fail as on a full disk (EFBIG, SIGXFSZ ignored); only in a child.
  const std::string big(64 * 1024, 'n');
  const auto limited = [&](const std::string& name) {
    return InChild(RunAs::Self, [&] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      getrlimit(RLIMIT_FSIZE, &lim);
      // Just the soft limit is lowered, and it ends with the child. The 64 KiB text runs into it
      // after 4096 bytes at most, while the old texts of 9 or 10 bytes lie far below it.
      lim.rlim_cur = 4096;
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 253;
      return ReplaceFile(name, big);
    });
  };

  Put(P("plain"), "old plain");  // the rename path
  Put(P("linked"), "old linked");  // the in-place path
  ASSERT_EQ(link(P("linked").c_str(), P("other").c_str()), 0);
  Put(P("target"), "old target");  // the in-place path, through a symlink
  ASSERT_EQ(symlink("target", P("symlink").c_str()), 0);

  struct Case {
    std::string name;
    std::string check;
    std::string old;
  };
  const Case cases[] = {
      {P("plain"), P("plain"), "old plain"},
      {P("linked"), P("other"), "old linked"},
      {P("symlink"), P("target"), "old target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    EXPECT_EQ(limited(c.name), failure::kWriteError);
    EXPECT_EQ(Slurp(c.name), c.old);
    // Read by the second name as well: the hard link and the symlink's target must still show the
    // old text, not a half-written one.
    EXPECT_EQ(Slurp(c.check), c.old);
    EXPECT_TRUE(Hidden(dir_).empty());
  }
  EXPECT_TRUE(fs::is_symlink(P("symlink")));
  EXPECT_EQ(limited(P("brand-new")), failure::kWriteError);
  // With no old file to keep, a failed write must leave no name behind.
  EXPECT_FALSE(fs::exists(P("brand-new")));
  EXPECT_TRUE(Hidden(dir_).empty());
}

TEST_F(FilesTest, ReplaceFileFromPiecesIsByteExactOnEveryPath) {
  // Pieces of every size: empty, single bytes, runs that straddle the writer's 64 KiB and one larger than it.
  std::vector<std::string> pieces = {"", "a", std::string(70000, 'b'), "\r\n", ""};
  // Each line ends in NUL, 0xFF, CR and LF, so a writer that stopped at a NUL or changed line ends
  // would be noticed.
  for (int i = 0; i < 5000; ++i) pieces.push_back("line " + std::to_string(i) + "\0\xFF\r\n"s);
  pieces.push_back(std::string(200000, 'c'));
  pieces.push_back("end");
  std::string want;
  for (const std::string& piece : pieces) want += piece;
  const FileContent content = [&](ByteSink& out) {
    for (const std::string& piece : pieces) out.Put(piece);
  };

  Put(P("plain"), "old plain, longer than nothing");  // the rename path
  // The pieces add up to 333896 bytes, fewer than the 400000 here, so the write in place also has
  // to cut off the tail of the old text.
  Put(P("linked"), std::string(400000, 'o'));          // in place, and longer than the new content
  ASSERT_EQ(link(P("linked").c_str(), P("other").c_str()), 0);
  for (const std::string name : {"plain", "linked", "new"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(ReplaceFile(P(name), content), 0);
    EXPECT_EQ(Slurp(P(name)), want);
    EXPECT_TRUE(Hidden(dir_).empty());
  }
  // The in-place write must reach the other name too, since both stand for one inode.
  EXPECT_EQ(Slurp(P("other")), want);
}

TEST_F(FilesTest, ReplaceFileWhoseContentRunsOutOfMemoryLeavesTheOldFile) {
  // Some bytes go out (more than one gathered write) before the content fails.
  const FileContent failing = [](ByteSink& out) {
    // 100000 bytes are more than the writer gathers at once, so the failure comes when part of the
    // new content may already be written.
    out.Put(std::string(100000, 'n'));
    out.Put("more");
    throw std::bad_alloc();
  };
  Put(P("plain"), "old plain");
  Put(P("linked"), "old linked");
  ASSERT_EQ(link(P("linked").c_str(), P("other").c_str()), 0);
  for (const std::string name : {"plain", "linked"}) {
    SCOPED_TRACE(name);
    // The exception thrown by the content must not get past ReplaceFile; it comes back as a
    // failure number like the rest.
    EXPECT_EQ(ReplaceFile(P(name), failing), failure::kOutOfMemory);
    // One name takes the rename and the other is written in place, and both must still read as
    // before.
    EXPECT_EQ(Slurp(P(name)), "old " + name);
    EXPECT_TRUE(Hidden(dir_).empty());
  }
  EXPECT_EQ(ReplaceFile(P("new"), failing), failure::kOutOfMemory);
  EXPECT_FALSE(fs::exists(P("new")));
  EXPECT_TRUE(Hidden(dir_).empty());
}

}  // namespace
}  // namespace console
