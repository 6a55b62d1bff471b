#include "console/platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/pure/failure.h"
#include "tests/support/pty_pair.h"

namespace console {
namespace {

using Kind = PrinterTarget::Kind;
using namespace std::string_literals;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/printer_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs `fn`, which must throw a Failure, and returns its number (-1 when nothing was thrown).
  template <typename Fn>
  static int FailureOf(Fn fn) {
    try {
      fn();
    } catch (const Failure& f) {
      return f.number();
    }
    return -1;
  }

  std::string dir_;
};

TEST_F(PrinterTest, TargetForPortMapsEachKind) {
  const std::string file = Path("out.prn");
  struct Case {
    std::string value;  // "<unset>" leaves the variable out
    int port;
    Kind kind;
    std::string where;
  };
  const Case cases[] = {
      {"<unset>", 1, Kind::Device, "/dev/lp0"},
      {"<unset>", 2, Kind::Device, "/dev/lp1"},
      {"", 3, Kind::Device, "/dev/lp2"},
      {"|lp -d dotmatrix -o raw", 1, Kind::Command, "lp -d dotmatrix -o raw"},
      {"/dev/null", 2, Kind::Device, "/dev/null"},
      {"/dev/usb/nonexistent-lp7", 2, Kind::Device, "/dev/usb/nonexistent-lp7"},
      {file, 3, Kind::File, file},
      {"relative.prn", 1, Kind::File, "relative.prn"},
      {dir_, 1, Kind::File, dir_},  // not a device: opening it fails later, as a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value '" + c.value + "' port " + std::to_string(c.port));
    std::map<std::string, std::string> vars;
    if (c.value != "<unset>") vars["VARN_LPT" + std::to_string(c.port)] = c.value;
    vars["VARN_LPT9"] = "/dev/null";  // never consulted
    const Environment env = Environment::Fixed(vars);
    const PrinterTarget t = TargetForPort(env, c.port);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.where, c.where);
  }
}

TEST_F(PrinterTest, OpenAcceptsOnlyTheThreeDosNames) {
  const Environment env = Environment::Fixed({{"VARN_LPT2", Path("two")}, {"VARN_LPT3", Path("three")}});
  PrinterChannel ch(env);
  EXPECT_EQ(ch.port(), 1);
  EXPECT_EQ(ch.target().where, "/dev/lp0");

  for (const char* bad : {"LPT4:", "LPT0:", "COM1:", "LPT2", "LPT2::", "PRN", "", "lpt:", "XPT2:"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ch.Open(bad));
    EXPECT_EQ(ch.port(), 1);
  }
  EXPECT_TRUE(ch.Open("lpt2:"));
  EXPECT_EQ(ch.port(), 2);
  EXPECT_EQ(ch.target().where, Path("two"));
  EXPECT_TRUE(ch.Open("Lpt3:"));
  EXPECT_EQ(ch.port(), 3);
  EXPECT_EQ(ch.target().kind, Kind::File);
  // Opening is lazy: no file exists until a byte goes out, and an empty write is no byte.
  ch.Write("");
  EXPECT_FALSE(std::filesystem::exists(Path("three")));
  ch.Write("x");
  EXPECT_EQ(Slurp(Path("three")), "x");
}

TEST_F(PrinterTest, FileTargetAppendsAcrossChannelsAndPorts) {
  const std::string out = Path("LPT1.PRN");
  {
    std::ofstream(out, std::ios::binary) << "earlier\n";
  }
  const Environment env = Environment::Fixed({{"VARN_LPT1", out}, {"VARN_LPT2", out}});
  {
    PrinterChannel a(env);
    a.Write("one\0\x1A\xFF\r\n"s);
    a.EndJob();  // a file stays open
    a.Write("two\n");
  }
  {
    PrinterChannel b(env);
    ASSERT_TRUE(b.Open("LPT2:"));
    b.Write("three\n");
    b.Close();
    b.Write("four\n");  // reopened after Close
  }
  EXPECT_EQ(Slurp(out), "earlier\none\0\x1A\xFF\r\ntwo\nthree\nfour\n"s);
}

TEST_F(PrinterTest, FileTargetInMissingDirectoryIsPathNotFound) {
  const Environment env = Environment::Fixed({{"VARN_LPT1", Path("no/such/dir.prn")}});
  PrinterChannel ch(env);
  EXPECT_EQ(FailureOf([&] { ch.Write("x"); }), failure::kPathNotFound);
}

TEST_F(PrinterTest, CommandTargetIsOneJobPerEndJob) {
  const std::string out = Path("jobs");
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|cat >> '" + out + "'; echo END >> '" + out + "'"}});
  PrinterChannel ch(env);
  EXPECT_EQ(ch.target().kind, Kind::Command);
  ch.EndJob();  // nothing was printed: no job, no command run
  EXPECT_FALSE(std::filesystem::exists(out));

  ch.Write("first ");
  ch.Write("job\0\n"s);
  ch.EndJob();
  EXPECT_EQ(Slurp(out), "first job\0\nEND\n"s);
  ch.Write("second\n");
  ch.EndJob();
  EXPECT_EQ(Slurp(out), "first job\0\nEND\nsecond\nEND\n"s);
}

TEST_F(PrinterTest, CommandExitingNonZeroFailsTheJobAndTheNextJobWorks) {
  const std::string flag = Path("flag");
  const std::string out = Path("out");
  // Fails the first time it runs, then copies its input.
  const std::string cmd = "if [ -e '" + flag + "' ]; then cat > '" + out + "'; else touch '" + flag +
                          "'; cat > /dev/null; exit 3; fi";
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|" + cmd}});
  PrinterChannel ch(env);
  ch.Write("lost\n");
  EXPECT_EQ(FailureOf([&] { ch.EndJob(); }), failure::kDeviceWriteFault);
  ch.Write("kept\n");
  ch.EndJob();
  EXPECT_EQ(Slurp(out), "kept\n");
}

TEST_F(PrinterTest, CommandKilledBySignalFailsTheJob) {
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|cat > /dev/null; kill -TERM $$"}});
  PrinterChannel ch(env);
  ch.Write("x");
  EXPECT_EQ(FailureOf([&] { ch.EndJob(); }), failure::kDeviceWriteFault);
}

TEST_F(PrinterTest, CommandThatStopsReadingIsAWriteFaultNotSigpipe) {
  const std::string out = Path("after");
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|true"}, {"VARN_LPT2", "|cat > '" + out + "'"}});
  PrinterChannel ch(env);
  const std::string big(4 << 20, 'x');  // far more than a pipe holds
  EXPECT_EQ(FailureOf([&] { ch.Write(big); }), failure::kDeviceWriteFault);
  // No SIGPIPE stays pending for this process either.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);

  // The failed job is closed; the channel works on.
  ASSERT_TRUE(ch.Open("LPT2:"));
  ch.Write("fine");
  ch.EndJob();
  EXPECT_EQ(Slurp(out), "fine");
}

TEST_F(PrinterTest, CommandOutputGoesToDevNull) {
  // The command must not write on the full-screen terminal: its stdout and stderr are /dev/null.
  const std::string out = Path("seen");
  const std::string cmd = "|cat > /dev/null; fds=$(readlink /proc/$$/fd/1 /proc/$$/fd/2); echo \"$fds\" > '" + out + "'";
  const Environment env = Environment::Fixed({{"VARN_LPT1", cmd}});
  PrinterChannel ch(env);
  ch.Write("data");
  ch.EndJob();
  EXPECT_EQ(Slurp(out), "/dev/null\n/dev/null\n");
}

TEST_F(PrinterTest, CloseEndsAJobWithoutCheckingIt) {
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|cat > /dev/null; exit 1"}});
  {
    PrinterChannel ch(env);
    ch.Write("x");
    ch.Close();  // must not throw
    ch.Write("y");
    EXPECT_TRUE(ch.Open("LPT1:"));  // closes the second job, unchecked as well
  }  // and the destructor has nothing left to reap
}

// Short limits, so that a command that hangs is given up on quickly.
constexpr PrinterLimits kShortLimits{.stallMs = 150, .exitMs = 200, .killGraceMs = 200};

// Milliseconds that `fn` takes.
template <typename Fn>
long long MillisecondsOf(Fn fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Whether the process with the pid written in `pidFile` is gone (or a zombie nobody has reaped yet). A
// process that was sent SIGKILL a moment ago is given up to a second to get there.
bool Ended(const std::string& pidFile) {
  std::ifstream in(pidFile);
  int pid = 0;
  if (!(in >> pid) || pid <= 0) return false;
  for (int tries = 0; tries < 100; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    if (close != std::string::npos && line.substr(close + 2, 1) == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A command that hangs, with the pipe full or after its last byte: "not ready" once the limit has passed,
// the command is ended (TERM, then KILL for one that ignores TERM, its children too), and the next job works.
TEST_F(PrinterTest, CommandThatHangsIsNotReadyAndIsEnded) {
  const std::string pid = Path("pid");
  const std::string kid = Path("kid");
  const std::string out = Path("out");
  struct Case {
    std::string name;
    std::string command;
    std::string bytes;
    bool atEnd;  // the failure comes from EndJob, not from Write
    std::vector<std::string> pidFiles;
  };
  const Case cases[] = {
      {"never exits", "echo $$ > '" + pid + "'; exec sleep 5", "line\r\n", true, {pid}},
      {"takes nothing, pipe full", "echo $$ > '" + pid + "'; exec sleep 5", std::string(1 << 20, 'x'), false, {pid}},
      {"ignores TERM, with a child", "trap '' TERM; echo $$ > '" + pid + "'; sleep 5 & echo $! > '" + kid +
                                         "'; wait; sleep 5",
       "line\r\n", true, {pid, kid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(pid);
    std::filesystem::remove(kid);
    const Environment env = Environment::Fixed({{"VARN_LPT1", "|" + c.command}, {"VARN_LPT2", "|cat > '" + out + "'"}});
    PrinterChannel ch(env);
    ch.SetLimits(kShortLimits);
    int number = -1;
    const long long ms = MillisecondsOf([&] {
      number = FailureOf([&] {
        ch.Write(c.bytes);
        if (c.atEnd) ch.EndJob();
      });
    });
    EXPECT_EQ(number, failure::kDeviceNotReady);
    EXPECT_LT(ms, 2000);
    for (const std::string& f : c.pidFiles) EXPECT_TRUE(Ended(f)) << f;

    ASSERT_TRUE(ch.Open("LPT2:"));
    ch.Write("next");
    ch.EndJob();
    EXPECT_EQ(Slurp(out), "next");
  }
}

// The stall limit is for no progress at all: a reader that takes a little now and then is waited for.
TEST_F(PrinterTest, CommandThatReadsSlowlyIsNotAStall) {
  const std::string count = Path("count");
  const std::string reader = "n=0; while c=$(head -c 32768 | wc -c); [ \"$c\" -gt 0 ]; do n=$((n+c)); sleep 0.05; done; "
                             "echo $n > '" + count + "'";
  const Environment env = Environment::Fixed({{"VARN_LPT1", "|" + reader}});
  PrinterChannel ch(env);
  ch.SetLimits(kShortLimits);  // the whole takes several times the stall limit
  ch.Write(std::string(256 << 10, 'x'));
  ch.EndJob();
  EXPECT_EQ(Slurp(count), std::to_string(256 << 10) + "\n");
}

TEST_F(PrinterTest, MissingDeviceFailsOnWriteNotOnOpen) {
  const Environment env = Environment::Fixed({{"VARN_LPT2", "/dev/nonexistent-lp9"}});
  PrinterChannel ch(env);
  ASSERT_TRUE(ch.Open("LPT2:"));
  EXPECT_EQ(ch.target().kind, Kind::Device);
  ch.Write("");
  EXPECT_EQ(FailureOf([&] { ch.Write("x"); }), failure::kDeviceNotReady);
  EXPECT_EQ(FailureOf([&] { ch.Write("x"); }), failure::kDeviceNotReady);  // tried again, still missing
  EXPECT_FALSE(std::filesystem::exists("/dev/nonexistent-lp9"));           // nothing was created
  ch.EndJob();                                                             // does nothing on a device
}

TEST_F(PrinterTest, DeviceWriteErrorsMapToPrinterFailures) {
  // /dev/full fails every write with ENOSPC, which a parallel port reports for paper out.
  const Environment env = Environment::Fixed({{"VARN_LPT1", "/dev/full"}, {"VARN_LPT2", "/dev/null"}});
  PrinterChannel ch(env);
  EXPECT_EQ(ch.target().kind, Kind::Device);
  EXPECT_EQ(FailureOf([&] { ch.Write("x"); }), failure::kOutOfPaper);
  EXPECT_EQ(FailureOf([&] { ch.Write("x"); }), failure::kOutOfPaper);
  ASSERT_TRUE(ch.Open("LPT2:"));
  ch.Write(std::string(1 << 20, 'x'));
  ch.EndJob();
}

// A serial printer held by flow control stands as a pseudo-terminal whose master nobody reads: the write gives
// up after the stall limit with "not ready", what the device took is not sent again, and the next print goes
// out once. A printer that takes its bytes slowly, with pauses shorter than the limit, is waited for.
TEST_F(PrinterTest, DeviceThatStopsTakingBytesIsNotReady) {
  struct Case {
    std::string name;
    int readerPauseMs;  // between the far end's reads; negative: it never reads
    int failure;
  };
  const Case cases[] = {
      {"nobody reads", -1, failure::kDeviceNotReady},
      {"read slowly", 30, -1},
  };
  std::string job;
  for (int i = 0; job.size() < (256 << 10); ++i) job += "line " + std::to_string(i) + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const Environment env = Environment::Fixed({{"VARN_LPT1", pty.slavePath()}});
    PrinterChannel ch(env);
    ASSERT_EQ(ch.target().kind, Kind::Device);
    ch.SetStallTimeout(100);

    // The far end: reads with pauses, or, when it never reads, drains the device after a few seconds so that
    // a write that blocks for good ends the test as a failure instead of hanging it.
    std::atomic<bool> written{false};
    std::string received;
    std::thread far([&] {
      if (c.readerPauseMs < 0) {
        for (int waited = 0; waited < 5000 && !written; waited += 10)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!written) received += pty.Read(std::string::npos, 10);
        return;
      }
      while (received.size() < job.size()) {
        received += pty.Read(16 << 10, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.readerPauseMs));
      }
    });
    int number = -1;
    const long long ms = MillisecondsOf([&] { number = FailureOf([&] { ch.Write(job); }); });
    written = true;
    far.join();
    EXPECT_EQ(number, c.failure);
    if (c.failure < 0) {
      EXPECT_GT(ms, 300);  // several times the limit in all
      EXPECT_TRUE(received == job) << received.size() << " of " << job.size() << " bytes";
      continue;
    }
    EXPECT_LT(ms, 2000);
    EXPECT_TRUE(received.empty()) << "the write blocked until the device was read";
    // What the device took, in order and once; then the next print, once.
    const std::string taken = pty.ReadAll(100);
    EXPECT_GT(taken.size(), 0u);
    EXPECT_LT(taken.size(), job.size());
    EXPECT_TRUE(job.starts_with(taken)) << "the first " << taken.size() << " bytes are not the job's";
    ch.Write("next\r\n");
    EXPECT_EQ(pty.ReadAll(100), "next\r\n");
  }
}

}  // namespace
}  // namespace console
