// tarvex-preview as users run it: options, messages, exit codes, and files that are whole or not there.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>

#include "preview/cli.h"
#include "preview/input.h"
#include "tests/preview/stream.h"
#include "tests/support/temp_dir.h"

namespace preview_test {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The status is the exit code, or -1 when the shell could
// not be started or did not exit normally, so no expected status in these tests can match such a
// run by accident.
struct Result {
  int status;
  std::string out;  // standard output and error together
};

// Runs the program with `args` (shell words) in `dir`.
Result Tool(const std::string& dir, const std::string& args) {
  // The shell takes the words unquoted, which is what lets a test put a redirection such as "<
  // job.prn" into args. popen hands back standard output alone, so 2>&1 is needed for the messages
  // to be seen.
  std::string command = "cd " + dir + " && " + std::string(TARVEX_PREVIEW) + " " + args + " 2>&1";
  Result r{-1, {}};
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output has been read to its end by now, so the program cannot be stuck on a full pipe
  // while pclose waits for it.
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The names directly in the directory, sorted because the iterator gives them in no fixed order
// and the tests compare whole lists. Names that begin with a dot are included, so a leftover
// temporary file shows up.
std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string kTwoPages = "page one\fpage " + E("E") + "two\f";

TEST(Tool, MistakesGiveAMessageAndAnExitStatus) {
  testing_support::TempDir dir;
  dir.Write("job.prn", kTwoPages);
  // A plain file, so that writing to a path below it fails with "Not a directory".
  dir.Write("not-a-dir", "");
  // Status 2 goes with a command line that is refused, status 1 with a run that fails on its files
  // or its document.
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--printer epson12 -o a.pdf job.prn", 2, "unknown printer epson12"},
      {"--paper b5 -o a.pdf job.prn", 2, "unknown paper b5"},
      {"-o a.ps job.prn", 2, "the output must end in .pdf or .png"},
      {"job.prn", 2, "nothing to do"},
      {"-o a.pdf --frobnicate job.prn", 2, "unknown option --frobnicate"},
      {"-o a.png --dpi 5000 job.prn", 2, "--dpi takes a number"},
      {"-o a.pdf missing.prn", 1, "cannot read missing.prn: No such file or directory"},
      {"-o not-a-dir/a.pdf job.prn", 1, "cannot write not-a-dir/a.pdf: Not a directory"},
      {"-o page.png job.prn", 1, "the document has 2 pages: the PNG name needs %d"},
      {"-o a.pdf /dev/null", 1, "nothing to draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Tool(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find("tarvex-preview: " + c.message), std::string::npos) << r.out;
  }
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"job.prn", "not-a-dir"}));  // nothing half-written
}

TEST(Tool, WritesWholeFilesFromAFileOrStandardInput) {
  testing_support::TempDir dir;
  dir.Write("job.prn", kTwoPages);
  // The output name is already taken, so the run has to replace an existing file.
  dir.Write("out.pdf", "an older preview");
  Result pdf = Tool(dir.path(), "--printer epson24 --paper a4 -o out.pdf job.prn");
  EXPECT_EQ(pdf.status, 0) << pdf.out;
  EXPECT_EQ(dir.Read("out.pdf").substr(0, 5), "%PDF-");
  // No input is named here, so the stream comes from standard input; %d becomes the page number,
  // counted from 1.
  Result png = Tool(dir.path(), "-o page-%d.png --dpi 20 < job.prn");
  EXPECT_EQ(png.status, 0) << png.out;
  // A PNG file starts with a byte that is not ASCII, and the letters follow it, hence the offset
  // of 1.
  EXPECT_EQ(dir.Read("page-1.png").substr(1, 3), "PNG");
  EXPECT_EQ(dir.Read("page-2.png").substr(1, 3), "PNG");
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"job.prn", "out.pdf", "page-1.png", "page-2.png"}));
}

// Drivers send pages of bit images alone: those are drawn without starting fontconfig, which would cost
// more than the page. A fontconfig with no configuration file says so on standard error when it starts.
TEST(Tool, BitImagePagesNeedNoFonts) {
  testing_support::TempDir dir;
  // ESC K takes its column count as low byte and high byte: 3 + 256 * 0 = 3, so the three bytes
  // after them are the image.
  dir.Write("image.prn", E("K", {3, 0, 0xff, 0x81, 0xff}) + "\f");
  dir.Write("text.prn", "text\f");
  // The programs started by popen inherit this variable. The file it names is never created, which
  // is what provokes the message looked for below.
  setenv("FONTCONFIG_FILE", (dir.path() + "/no-fonts.conf").c_str(), 1);
  struct Case {
    const char* args;
    bool fonts;
  } cases[] = {
      {"-o image.pdf image.prn", false},
      {"-o image.png image.prn", false},
      {"-o text.pdf text.prn", true},  // the probe itself: text does start fontconfig
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Tool(dir.path(), c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Fontconfig") != std::string::npos, c.fonts) << r.out;
  }
  // Programs started by later tests would inherit the variable too.
  unsetenv("FONTCONFIG_FILE");
}

TEST(Tool, ExplainsAndWarns) {
  testing_support::TempDir dir;
  // "A" is byte 0, so ESC ~ begins at offset 1, the offset that both warnings below must give.
  dir.Write("job.prn", "A" + E("~") + kTwoPages);
  Result listing = Tool(dir.path(), "--explain job.prn");
  EXPECT_EQ(listing.status, 0);
  EXPECT_NE(listing.out.find("27 69                 ESC E    bold on"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("1  warning: unknown command ESC ~"), std::string::npos) << listing.out;
  Result drawn = Tool(dir.path(), "-o a.pdf job.prn");
  // A warning leaves the exit status at 0.
  EXPECT_EQ(drawn.status, 0);
  EXPECT_NE(drawn.out.find("tarvex-preview: warning at offset 1: unknown command ESC ~"), std::string::npos)
      << drawn.out;
}

// The listing is written as the stream is read: its first lines come while the writer has not finished.
TEST(Tool, ExplainWritesTheListingAsItReads) {
  // One pipe carries the printer stream to the program, the other brings its listing back.
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // If the child kept this copy of the writing end, its own input would never come to an end.
    close(in[1]);
    close(out[0]);
    execl(TARVEX_PREVIEW, TARVEX_PREVIEW, "--explain", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves out the exit handlers and buffered output that
    // the child copied from the test process.
    _exit(127);
  }
  close(in[0]);
  // While the parent held this end open, the last reading loop would never see the end of the
  // listing.
  close(out[1]);
  std::string piece = Times(1 << 14, "ab\r\n");  // more than one piece of reading
  // 16,384 times 4 bytes is 65,536, as much as a Linux pipe holds by default, so this write need
  // not wait for the program to read.
  ASSERT_EQ(write(in[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  std::string listed;
  char buf[4096];
  pollfd ready{out[0], POLLIN, 0};
  // The writing end is still open, so whatever arrives here was listed before the input ended. A
  // program that holds its listing back runs into the 20 second limit and fails the check below
  // instead of hanging the test.
  while (listed.find("text: page") == std::string::npos && poll(&ready, 1, 20000) == 1) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    listed.append(buf, static_cast<size_t>(n));
  }
  EXPECT_NE(listed.find("     0  \"ab\""), std::string::npos) << listed.substr(0, 300);
  close(in[1]);
  // The rest of the listing has to be drained: the program could otherwise block on a full pipe,
  // and waitpid would not return.
  while (read(out[0], buf, sizeof buf) > 0) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// PNG pages are written as the printer ejects them: the first is there while the writer is still sending
// the rest of 2,000 pages, and none is kept back to the end.
TEST(Tool, PngPagesAreWrittenAsTheyAreFinished) {
  testing_support::TempDir dir;
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch is set before the fork, so no event is missed. IN_MOVED_TO reports a file renamed
  // into place; one merely created under its final name would not count.
  ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO), 0);
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[1]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(TARVEX_PREVIEW, TARVEX_PREVIEW, "-o", "p-%d.png", "--dpi", "10", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  const std::string page = "page\f";
  ASSERT_EQ(write(in[1], page.data(), page.size()), static_cast<ssize_t>(page.size()));
  ASSERT_EQ(write(in[1], page.data(), page.size()), static_cast<ssize_t>(page.size()));
  std::string seen;
  pollfd ready{watch, POLLIN, 0};
  // The bytes are read as inotify_event records, so the buffer needs their alignment.
  alignas(inotify_event) char buf[4096];
  while (seen.find("p-1.png") == std::string::npos && poll(&ready, 1, 20000) == 1) {
    ssize_t n = read(watch, buf, sizeof buf);
    // One read can return several events, each followed by len bytes of name, so the step is the
    // record's size plus len. A failed read gives -1 and skips the loop.
    for (ssize_t at = 0; at < n;) {
      auto* event = reinterpret_cast<inotify_event*>(buf + at);
      if (event->len) seen += std::string(event->name) + " ";
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  EXPECT_NE(seen.find("p-1.png"), std::string::npos) << seen;
  // With the two pages already sent this makes 2,000, the number of files expected below; a
  // temporary file left over would make the count too high.
  std::string rest = Times(1998, page);
  ASSERT_EQ(write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close(in[1]);
  close(watch);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
  EXPECT_EQ(Files(dir.path()).size(), 2000u);
  EXPECT_EQ(dir.Read("p-2000.png").substr(1, 3), "PNG");
}

// A signal that ends the program while it writes takes the temporary file with it; the name keeps what it had.
TEST(Tool, ASignalWhileWritingLeavesNoTemporary) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    testing_support::TempDir dir;
    dir.Write("out.pdf", "an older preview");
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Here the creation of the temporary file is the event to wait for, not the rename that would
    // finish it.
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      close(in[1]);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      execl(TARVEX_PREVIEW, TARVEX_PREVIEW, "-o", "out.pdf", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    const std::string pages = Times(3, "page\f");  // the first page is drawn when the second begins
    // The pipe stays open until the program has died, so it cannot reach the end of its input and
    // finish the PDF before the signal.
    ASSERT_EQ(write(in[1], pages.data(), pages.size()), static_cast<ssize_t>(pages.size()));
    std::string seen;
    pollfd ready{watch, POLLIN, 0};
    alignas(inotify_event) char buf[4096];
    while (seen.find(".out.pdf.") == std::string::npos && poll(&ready, 1, 20000) == 1) {
      ssize_t n = read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n;) {
        auto* event = reinterpret_cast<inotify_event*>(buf + at);
        if (event->len) seen += std::string(event->name) + " ";
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    EXPECT_NE(seen.find(".out.pdf."), std::string::npos) << seen;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    close(in[1]);
    close(watch);
    // The program must die of the signal itself: catching it and leaving with an ordinary exit
    // status would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(dir.Read("out.pdf"), "an older preview");
  }
}

// Reading in pieces: every byte in order, and a stream longer than the limit refused.
TEST(Input, ReadsInPiecesUpToTheLimit) {
  testing_support::TempDir dir;
  std::string bytes = Times(20000, "0123456789");
  dir.Write("job.prn", bytes);
  std::string read;
  size_t pieces = 0;
  auto take = [&](std::string_view piece) {
    read += piece;
    ++pieces;
    return true;
  };
  // A stream exactly as long as the limit, 200,000 bytes, is accepted; an empty string means no
  // error.
  EXPECT_EQ(preview::ReadPieces(dir.File("job.prn"), bytes.size(), "200 kB", take), "");
  EXPECT_EQ(read, bytes);
  EXPECT_GT(pieces, 1u);
  read.clear();
  // With a limit of 199,999 the last byte is one too many. The limit's wording in the message is
  // the text passed in.
  std::string error = preview::ReadPieces(dir.File("job.prn"), bytes.size() - 1, "200 kB", take);
  EXPECT_NE(error.find("is longer than 200 kB"), std::string::npos) << error;
  // Pieces may have been handed over before the refusal, but never the whole stream.
  EXPECT_LT(read.size(), bytes.size());
  EXPECT_NE(preview::ReadPieces(dir.File("none.prn"), 10, "10 bytes", take).find("cannot read"), std::string::npos);
}

TEST(CommandLine, OptionsAndPageNames) {
  auto ok = [](std::vector<std::string_view> args) {
    auto parsed = preview::ParseCommandLine(args);
    // The text after << is evaluated only when the expectation fails, so std::get asks for the
    // error message only when there is one.
    EXPECT_TRUE(std::holds_alternative<preview::CommandLine>(parsed)) << std::get<std::string>(parsed);
    return std::holds_alternative<preview::CommandLine>(parsed) ? std::get<preview::CommandLine>(parsed)
                                                                 : preview::CommandLine{};
  };
  preview::CommandLine a = ok({"--printer=proprinter", "--paper", "8.5x12", "-o", "X.PDF", "in.prn"});
  EXPECT_EQ(a.options.profile, kPP);
  // The length is the number after the x, held in steps of 1/1080: 12 becomes 12,960.
  EXPECT_EQ(a.options.paper.length, 12 * 1080);
  EXPECT_EQ(a.kind, preview::OutputKind::kPdf);
  EXPECT_EQ(a.input, "in.prn");
  preview::CommandLine b = ok({"--explain", "--output=p-%d.png", "--dpi=72", "-"});
  EXPECT_TRUE(b.explain);
  EXPECT_EQ(b.kind, preview::OutputKind::kPng);
  EXPECT_EQ(b.dpi, 72);
  // Neither a printer nor a paper was given, so these are the defaults.
  EXPECT_EQ(b.options.profile, kE9);
  EXPECT_EQ(b.options.paper.width, preview::kFanfold.width);

  // The cases about paper, resolution and input names carry --explain so that there is something
  // to do, and the faulty argument is the only reason left to refuse them.
  for (std::vector<std::string_view> bad : std::vector<std::vector<std::string_view>>{
           {"-o"}, {"-o", "a%d.pdf"}, {"-o", "a%s.png"}, {"-o", "a%d%d.png"}, {"--paper", "0.5x11", "--explain"},
           {"--paper", "8.5x", "--explain"}, {"--explain", "a", "b"}, {"--dpi", "72x", "--explain"}}) {
    auto parsed = preview::ParseCommandLine(bad);
    EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << bad[0];
  }
  EXPECT_EQ(preview::PageFileName("out-%d.png", 12), "out-12.png");
  // A name without %d is used as it stands.
  EXPECT_EQ(preview::PageFileName("only.png", 1), "only.png");
}

}  // namespace
}  // namespace preview_test
