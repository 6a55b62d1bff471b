// The virtual printer as users run it: a stream cut into jobs at its idle gaps, from a FIFO with writers
// that come and go, from standard input, from a file that grows; a stop in the middle of a job.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "preview/cli.h"
#include "preview/jobs.h"
#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

namespace fs = std::filesystem;

// The jobs in a directory: file names in order, temporaries included.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// tarvex-preview running in the background, its standard output and error read line by line.
class Printer {
 public:
  // `args` after the program name; with `feed`, standard input is a pipe the test writes to.
  Printer(const std::string& dir, std::vector<std::string> args, bool feed = false) {
    int out[2], in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0 || (feed && pipe2(in, O_CLOEXEC) != 0)) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      dup2(out[1], 1);
      dup2(out[1], 2);
      if (feed) dup2(in[0], 0);
      std::vector<char*> argv{const_cast<char*>(TARVEX_PREVIEW)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
    if (feed) {
      close(in[0]);
      in_ = in[1];
    }
  }
  ~Printer() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    CloseInput();
  }

  void Send(const std::string& bytes) { ASSERT_EQ(write(in_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  void Signal(int signal) { kill(pid_, signal); }

  // Waits (up to 10 s) for a line of output that holds `text`; the output so far is kept in `seen`.
  bool WaitFor(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      size_t at = seen.find(text, searched_);
      if (at != std::string::npos) {
        size_t end = seen.find('\n', at);
        if (end != std::string::npos) {
          searched_ = end + 1;
          return true;
        }
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  // The exit status once the program ends (up to 10 s), the rest of its output read; -1 if it did not.
  int Exit() {
    while (ReadSome(10000)) {
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string seen;

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  bool exited_ = false;
  size_t searched_ = 0;
};

// Opens the FIFO as a writer of its own, writes, and closes it again.
void WriteAsOneWriter(const std::string& fifo, const std::string& bytes) {
  int fd = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
}

void Append(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
}

bool IsPdf(const std::string& dir, const std::string& name) {
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "rb");
  if (!f) return false;
  char head[5] = {};
  bool ok = std::fread(head, 1, 5, f) == 5 && std::string(head, 5) == "%PDF-";
  std::fclose(f);
  return ok;
}

TEST(Jobs, AFifoKeepsItsJobAcrossWritersAndAStopWritesThePartialJob) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("lp").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "0.3", "lp"});
  ASSERT_TRUE(printer.WaitFor("printing the jobs from lp into out")) << printer.seen;
  // Two writers in quick succession: one job. The FIFO's end of writing is no end of the input.
  WriteAsOneWriter(dir.File("lp"), "first writer\f");
  WriteAsOneWriter(dir.File("lp"), "second " + E("E") + "writer\f");
  ASSERT_TRUE(printer.WaitFor("-1.pdf: 2 pages")) << printer.seen;
  // After the gap a new writer starts a new job; a stop before its gap writes it as it is, with the bytes
  // that were sent before the stop but not yet read.
  printer.Signal(SIGSTOP);
  WriteAsOneWriter(dir.File("lp"), "cut short");
  printer.Signal(SIGTERM);
  printer.Signal(SIGCONT);
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
  EXPECT_NE(printer.seen.find("-2.pdf: 1 page\n"), std::string::npos) << printer.seen;
  std::vector<std::string> names = Names(dir.File("out"));
  ASSERT_EQ(names.size(), 2u) << printer.seen;  // no temporary left
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].size(), std::string("YYYYMMDD-HHMMSS-1.pdf").size()) << names[i];
    EXPECT_EQ(names[i].substr(15), "-" + std::to_string(i + 1) + ".pdf");
    EXPECT_TRUE(IsPdf(dir.File("out"), names[i])) << names[i];
  }
}

TEST(Jobs, StandardInputIsCutAtItsGapsAndItsEndWritesTheLastJob) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "0.2", "--png", "--dpi", "20"}, true);
  printer.Send("one\ftwo\f");
  ASSERT_TRUE(printer.WaitFor("-1-%d.png: 2 pages")) << printer.seen;
  printer.Send(E("@"));  // a job that prints nothing is no file
  ASSERT_TRUE(printer.WaitFor("a job of 2 bytes prints no page: nothing written")) << printer.seen;
  printer.Send("three");
  printer.CloseInput();
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
  EXPECT_NE(printer.seen.find("-2-%d.png: 1 page\n"), std::string::npos) << printer.seen;
  std::vector<std::string> names = Names(dir.File("out"));
  ASSERT_EQ(names.size(), 3u) << printer.seen;
  EXPECT_EQ(names[0].substr(15), "-1-1.png");
  EXPECT_EQ(names[1].substr(15), "-1-2.png");
  EXPECT_EQ(names[2].substr(15), "-2-1.png");
}

TEST(Jobs, AStopWithNothingPendingWritesNothing) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("lp").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "lp"});
  ASSERT_TRUE(printer.WaitFor("SIGINT or SIGTERM ends")) << printer.seen;
  printer.Signal(SIGINT);
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
  EXPECT_TRUE(Names(dir.File("out")).empty());
}

TEST(Jobs, AGrowingFileIsFollowedThroughTruncationAndRotation) {
  testing_support::TempDir dir;
  std::string log = dir.Write("lpt.prn", "old\fold\fold\f");
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "0.2", "--follow", "lpt.prn"});
  ASSERT_TRUE(printer.WaitFor("printing the jobs from lpt.prn")) << printer.seen;
  Append(log, "new\f");  // what was there before is not printed again
  ASSERT_TRUE(printer.WaitFor("-1.pdf: 1 page")) << printer.seen;
  dir.Write("lpt.prn", "a\fb\f");  // cut shorter than what was read, then written anew
  ASSERT_TRUE(printer.WaitFor("lpt.prn was cut short: reading it again from its start")) << printer.seen;
  ASSERT_TRUE(printer.WaitFor("-2.pdf: 2 pages")) << printer.seen;
  ASSERT_EQ(rename(log.c_str(), dir.File("lpt.prn.1").c_str()), 0);
  dir.Write("lpt.prn", "x\fy\fz\f");
  ASSERT_TRUE(printer.WaitFor("lpt.prn is a new file: reading it from its start")) << printer.seen;
  ASSERT_TRUE(printer.WaitFor("-3.pdf: 3 pages")) << printer.seen;
  printer.Signal(SIGTERM);
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
  EXPECT_EQ(Names(dir.File("out")).size(), 3u);

  // Files of an earlier run in this second and the next ones are not written over.
  ASSERT_EQ(mkdir(dir.File("again").c_str(), 0700), 0);
  std::time_t now = std::time(nullptr);
  for (int i = 0; i < 3; ++i) dir.Write("again/" + preview::JobStem("", now + i, 1) + ".pdf", "keep");
  Printer fromStart(dir.path(), {"--jobs", "again", "--idle", "0.2", "--follow", "lpt.prn", "--from-start"});
  ASSERT_TRUE(fromStart.WaitFor(".pdf: 3 pages")) << fromStart.seen;
  fromStart.Signal(SIGTERM);
  EXPECT_EQ(fromStart.Exit(), 0) << fromStart.seen;
  EXPECT_EQ(Names(dir.File("again")).size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dir.Read("again/" + preview::JobStem("", now + i, 1) + ".pdf"), "keep");
}

TEST(Jobs, MistakesGiveAMessage) {
  testing_support::TempDir dir;
  dir.Write("job.prn", "x\f");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--jobs", "out", "-o", "a.pdf", "job.prn"}, 2, "--jobs names its own files"},
      {{"--idle", "0.2", "-o", "a.pdf", "job.prn"}, 2, "--idle, --png and --follow go with --jobs DIR"},
      {{"--jobs", ".", "--idle", "0", "job.prn"}, 2, "--idle takes seconds from 0.05 to 86400: 0"},
      {{"--jobs", ".", "--idle", "2s", "job.prn"}, 2, "--idle takes seconds"},
      {{"--jobs", ".", "--from-start", "job.prn"}, 2, "--from-start goes with --follow FILE"},
      {{"--jobs", ".", "--follow", "job.prn", "job.prn"}, 2, "--follow names the input"},
      {{"--jobs", "missing", "job.prn"}, 1, "cannot write jobs to missing: No such file or directory"},
      {{"--jobs", "job.prn", "job.prn"}, 1, "cannot write jobs to job.prn: not a directory"},
      {{"--jobs", ".", "--follow", "gone.prn"}, 1, "cannot read gone.prn: No such file or directory"},
      {{"--jobs", ".", "--follow", "."}, 1, "cannot follow .: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Printer printer(dir.path(), c.args);
    EXPECT_EQ(printer.Exit(), c.status) << printer.seen;
    EXPECT_NE(printer.seen.find("tarvex-preview: " + c.message), std::string::npos) << printer.seen;
  }
}

TEST(Jobs, TheSplitterEndsAJobAfterTheIdleGap) {
  preview::JobSplitter s(0.5);
  EXPECT_FALSE(s.Pending());
  EXPECT_EQ(s.MillisUntilDue(0), -1);
  s.Add("ab", 10.0, 1000);
  s.Add("", 10.4, 2000);  // nothing read is no byte
  EXPECT_FALSE(s.Due(10.4));
  EXPECT_EQ(s.MillisUntilDue(10.25), 250);
  s.Add("c", 10.4, 3000);
  EXPECT_FALSE(s.Due(10.8));
  EXPECT_TRUE(s.Due(10.9));
  EXPECT_EQ(s.MillisUntilDue(11.5), 1);
  std::time_t started = 0;
  EXPECT_EQ(s.Take(started), "abc");
  EXPECT_EQ(started, 1000);  // the time of the job's first byte
  EXPECT_FALSE(s.Pending());

  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(preview::JobStem("out", 1798959645, 12), "out/20270103-070045-12");
  EXPECT_EQ(preview::JobStem("out/", 1798959645, 1), "out/20270103-070045-1");
}

}  // namespace
}  // namespace preview_test
