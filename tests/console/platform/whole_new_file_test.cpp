// A new file that is never seen half written: the recovery file's way onto the disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "console/platform/files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// The sorted set makes comparisons independent of directory order, and a dangling link is listed
// like any other name.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(WholeNewFile, TheNameShowsOnlyTheWholeFileAndNeverReplacesOne) {
  testing_support::TempDir dir;
  const std::string name = dir.File("DOC.SAV");
  // Starts as true so that a writer that is never called fails the check below.
  bool seenWhileWriting = true;
  WholeNewFile file(name, [&](ByteSink& out) {
    out.Put("first ");
    // Looked up between two writes, without following links, so that even a dangling link under
    // the name would count.
    seenWhileWriting = fs::exists(fs::symlink_status(name));
    out.Put(std::string(200000, 'x'));
  }, 0600);
  ASSERT_EQ(file.error(), 0);
  EXPECT_FALSE(seenWhileWriting);
  EXPECT_FALSE(fs::exists(name)) << "named before it was published";

  // Taken names: a file, a dangling symbolic link. Neither is replaced or followed.
  dir.Write("DOC.SAV", "older");
  // The link's target does not exist, so a publish that followed the link would create
  // "elsewhere", which is checked below.
  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("DOC.SAV.1").c_str()), 0);
  EXPECT_EQ(file.Publish(name), EEXIST);
  EXPECT_EQ(file.Publish(dir.File("DOC.SAV.1")), EEXIST);
  // A refused name does not use the file up: after two EEXIST results the same object still
  // publishes under a third name.
  EXPECT_EQ(file.Publish(dir.File("DOC.SAV.2")), 0);
  EXPECT_EQ(dir.Read("DOC.SAV.2"), "first " + std::string(200000, 'x'));
  EXPECT_EQ(dir.Read("DOC.SAV"), "older");
  EXPECT_FALSE(fs::exists(dir.File("elsewhere")));
  // `file` is still alive here, so the temporary name must be gone once publishing succeeds, not
  // only after destruction.
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"DOC.SAV", "DOC.SAV.1", "DOC.SAV.2"}))
      << "the temporary file was left";
  struct stat st {};
  ASSERT_EQ(stat(dir.File("DOC.SAV.2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WholeNewFile, NothingIsLeftOfAFileNotWrittenOrNotPublished) {
  testing_support::TempDir dir;
  {
    // The inner block destroys the object before the directory is listed.
    WholeNewFile unpublished(dir.File("A.SAV"), [](ByteSink& out) { out.Put("text"); }, 0600);
    ASSERT_EQ(unpublished.error(), 0);
  }
  EXPECT_TRUE(Listing(dir.path()).empty());

  // A full disk, played by a file size limit of 8 bytes.
  EXPECT_EQ(testing_support::InChild(testing_support::RunAs::Self,
                                     [&] {
                                       // Writing past the limit raises SIGXFSZ, which ends the
                                       // process by default; when it is ignored, the write fails
                                       // with EFBIG instead.
                                       std::signal(SIGXFSZ, SIG_IGN);
                                       struct rlimit limit {
                                         8, 8
                                       };
                                       if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 9;
                                       WholeNewFile file(dir.File("B.SAV"),
                                                         [](ByteSink& out) { out.Put(std::string(100000, 'y')); }, 0600);
                                       if (file.error() != EFBIG) return 1;
                                       // Publishing after a failed write returns the write's error
                                       // and names nothing; exit codes 9, 1 and 2 tell which step
                                       // failed.
                                       return file.Publish(dir.File("B.SAV")) == EFBIG ? 0 : 2;
                                     }),
            0);
  EXPECT_TRUE(Listing(dir.path()).empty());

  // A missing directory shows up in error(), not as an exception.
  WholeNewFile nowhere(dir.File("nodir/C.SAV"), [](ByteSink& out) { out.Put("text"); }, 0600);
  EXPECT_EQ(nowhere.error(), ENOENT);
}

}  // namespace
}  // namespace console
