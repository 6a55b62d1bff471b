#include "console/platform/shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace console {
namespace {

TEST(CommandInterpreterTest, ComspecThenShellThenBinSh) {
  struct Case {
    std::map<std::string, std::string> vars;
    std::string want;
  };
  const Case cases[] = {
      {{{"COMSPEC", "/usr/bin/fish"}, {"SHELL", "/bin/bash"}}, "/usr/bin/fish"},
      {{{"COMSPEC", ""}, {"SHELL", "/bin/bash"}}, "/bin/bash"},
      {{{"SHELL", "/bin/zsh"}}, "/bin/zsh"},
      {{{"COMSPEC", ""}, {"SHELL", ""}}, "/bin/sh"},
      {{}, "/bin/sh"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [k, v] : c.vars) trace += k + "='" + v + "' ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(CommandInterpreter(Environment::Fixed(c.vars)), c.want);
  }
}

class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shell_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An executable shell script; RunProgramInForeground passes no arguments, so everything is in it.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir_ + "/" + name;
    {
      std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    }
    chmod(path.c_str(), 0755);
    return path;
  }

  std::string dir_;
};

TEST_F(RunProgramTest, ReturnsExitStatusSignalOrMinusOne) {
  struct Case {
    std::string program;
    int want;
  };
  const std::string plain = Script("not-executable", "exit 0");
  chmod(plain.c_str(), 0644);  // no execute bit: not even root may run it
  const Case cases[] = {
      {"/bin/true", 0},
      {"/bin/false", 1},
      {Script("seven", "exit 7"), 7},
      {Script("killed", "kill -TERM $$"), 128 + SIGTERM},
      {"true", 0},  // a bare name is looked up in PATH, as a shell would
      {dir_ + "/missing-program", -1},
      {plain, -1},
      {dir_, -1},  // a directory
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("program '" + c.program + "'");
    EXPECT_EQ(RunProgramInForeground(c.program), c.want);
  }
}

TEST_F(RunProgramTest, ProgramGetsItsNameOurEnvironmentAndDefaultSignals) {
  // argv[0] is the program; the environment is this process's.
  const std::string out = dir_ + "/out";
  setenv("SHELL_TEST_OUT", out.c_str(), 1);
  const std::string program = Script("echo", "echo \"$0\" > \"$SHELL_TEST_OUT\"");
  EXPECT_EQ(RunProgramInForeground(program), 0);
  unsetenv("SHELL_TEST_OUT");
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, program);

  // Even when this process ignores SIGINT, the program starts with the default action.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGINT, &ignore, &before);
  EXPECT_EQ(RunProgramInForeground(Script("interrupted", "kill -INT $$")), 128 + SIGINT);
  sigaction(SIGINT, &before, nullptr);
}

TEST_F(RunProgramTest, KeyboardSignalsAreIgnoredWhileWaitingAndRestoredAfter) {
  // A handler that counts; a Ctrl-C meant for the program reaches this process too (same process group).
  static volatile sig_atomic_t caught = 0;
  caught = 0;
  struct sigaction count {};
  count.sa_handler = [](int) { caught = caught + 1; };
  sigemptyset(&count.sa_mask);
  struct sigaction oldInt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &count, &oldInt);
  sigaction(SIGQUIT, &count, &oldQuit);

  EXPECT_EQ(RunProgramInForeground(Script("ctrl-c", "kill -INT $PPID; kill -QUIT $PPID; exit 4")), 4);
  EXPECT_EQ(caught, 0);

  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, count.sa_handler);
  sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, count.sa_handler);
  raise(SIGINT);
  EXPECT_EQ(caught, 1);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

}  // namespace
}  // namespace console
