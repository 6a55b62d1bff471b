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
#include <thread>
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
  // The program's peak resident size so far, in kilobytes (-1 when unknown).
  long PeakKilobytes() const {
    long peak = -1;
    if (std::FILE* status = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
      std::fclose(status);
    }
    return peak;
  }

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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(Jobs, AJobIsDrawnAsItComesAndAJobPastTheLimitIsCut) {
  testing_support::TempDir dir;
  preview::CommandLine cl;
  cl.jobs = dir.path();
  std::vector<std::string> notes, lines;
  preview::JobWriter writer(
      cl, [&](const std::string& s) { notes.push_back(s); }, [&](const std::string& s) { lines.push_back(s); },
      40, "40 bytes");
  // Its ejected pages are already in the PDF's temporary file; the name comes at the job's end.
  writer.Feed("one\f", 1798959645);
  writer.Feed("two\f", 1798959645);
  std::vector<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].substr(0, 1), ".");
  EXPECT_GT(fs::file_size(dir.File(names[0])), 100u);
  ASSERT_TRUE(writer.End());
  names = Names(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(IsPdf(dir.path(), names[0])) << names[0];
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], dir.File(names[0]) + ": 2 pages");
  EXPECT_TRUE(notes.empty());

  // 49 bytes against a limit of 40: the first 40 are drawn (up to the space), the rest is read and left out.
  writer.Feed(std::string(30, 'a') + "\f", 1798959646);
  writer.Feed("bcdefgh\f ijklmnop\f", 1798959646);
  ASSERT_TRUE(writer.End());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("-2.pdf: 2 pages"), std::string::npos) << lines[1];
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("the job is longer than 40 bytes, the most a print job may be: its first 40 bytes is "
                          "drawn, the other 9 bytes are not"),
            std::string::npos)
      << notes[0];
  EXPECT_EQ(Names(dir.path()).size(), 2u);
}

TEST(Jobs, AHangupWhileAJobIsWrittenTakesItsTemporaryWithIt) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "60"}, true);
  ASSERT_TRUE(printer.WaitFor("SIGINT or SIGTERM ends")) << printer.seen;
  printer.Send("one\ftwo\f");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Names(dir.File("out")).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::string> names = Names(dir.File("out"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].substr(0, 1), ".") << names[0];  // the job's PDF, still growing
  printer.Signal(SIGHUP);
  EXPECT_EQ(printer.Exit(), -1) << printer.seen;  // ended by the signal
  EXPECT_TRUE(Names(dir.File("out")).empty());
}

TEST(Jobs, AJobFarLongerThanMemoryWouldHoldStreams) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "0.3"}, true);
  ASSERT_TRUE(printer.WaitFor("SIGINT or SIGTERM ends")) << printer.seen;
  // One page, struck once, and then hundreds of megabytes of carriage returns: nothing to keep.
  size_t megabytes = kSanitized ? 32 : 384;
  printer.Send("x");
  std::string returns(1 << 20, '\r');
  for (size_t i = 0; i < megabytes; ++i) printer.Send(returns);
  ASSERT_TRUE(printer.WaitFor("-1.pdf: 1 page")) << printer.seen;
  long peak = printer.PeakKilobytes();
  printer.Signal(SIGTERM);
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
  if (!kSanitized) {
    EXPECT_LT(peak, 96 * 1024) << "a job of " << megabytes << " MiB";
  }
}

TEST(Jobs, AWriterIsNotHeldUpWhileTheJobBeforeItIsDrawn) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("lp").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  Printer printer(dir.path(), {"--jobs", "out", "--idle", "0.3", "--png", "--dpi", "150", "lp"});
  ASSERT_TRUE(printer.WaitFor("SIGINT or SIGTERM ends")) << printer.seen;
  // Pages of dense 240 dpi bit images, some 3 s to draw in all: drawn while they are sent.
  std::string band = E("*", {3, 1920 % 256, 1920 / 256}) + std::string(1920, '\xff') + "\r" + E("J", {24});
  std::string page = Times(90, band) + "\f";
  WriteAsOneWriter(dir.File("lp"), Times(30, page));
  // The next job, more than a pipe holds, once the first one's gap is over: its writer gets through at
  // once, not after the first job's drawing.
  std::this_thread::sleep_for(std::chrono::milliseconds(kSanitized ? 1500 : 600));
  auto start = std::chrono::steady_clock::now();
  WriteAsOneWriter(dir.File("lp"), "y" + std::string(1 << 20, '\r'));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, kSanitized ? 6.0 : 1.0);
  // The time a page takes to draw is no idle gap: the pages make one job.
  ASSERT_TRUE(printer.WaitFor("-1-%d.png: 30 pages")) << printer.seen;
  ASSERT_TRUE(printer.WaitFor("-2-%d.png: 1 page")) << printer.seen;
  printer.Signal(SIGTERM);
  EXPECT_EQ(printer.Exit(), 0) << printer.seen;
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
  EXPECT_EQ(s.Take(started), 3u);  // "abc"
  EXPECT_EQ(started, 1000);  // the time of the job's first byte
  EXPECT_FALSE(s.Pending());

  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(preview::JobStem("out", 1798959645, 12), "out/20270103-070045-12");
  EXPECT_EQ(preview::JobStem("out/", 1798959645, 1), "out/20270103-070045-1");
}

}  // namespace
}  // namespace preview_test
