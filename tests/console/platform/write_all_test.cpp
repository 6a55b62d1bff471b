#include "console/platform/write_all.h"

#include <fcntl.h>
#include <pthread.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace console {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  explicit Pipe(int flags = 0) { EXPECT_EQ(pipe2(fds, O_CLOEXEC | flags), 0); }
  ~Pipe() {
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
  }
  int reader() const { return fds[0]; }
  int writer() const { return fds[1]; }
  void CloseReader() {
    close(fds[0]);
    fds[0] = -1;
  }
  std::string Drain() const {
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    return got;
  }
};

void Nothing(int) {}

// Many times what a pipe holds, while signals keep interrupting the writer (a handler without SA_RESTART):
// the write is cut short or fails with EINTR again and again, and every byte still arrives once, in order.
TEST(WriteAll, AnInterruptedWriteGoesOnWhereItStopped) {
  struct sigaction quiet {};
  quiet.sa_handler = Nothing;
  sigemptyset(&quiet.sa_mask);
  struct sigaction old {};
  sigaction(SIGUSR1, &quiet, &old);
  Pipe pipe;
  std::string bytes(1 << 22, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  std::string got;
  std::thread reader([&] {
    char buf[512];
    for (ssize_t n; (n = read(pipe.reader(), buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  });
  std::atomic<bool> done{false};
  const pthread_t writer = pthread_self();
  std::thread interrupter([&] {
    while (!done) {
      pthread_kill(writer, SIGUSR1);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(WriteAll(pipe.writer(), bytes), 0);
  done = true;
  interrupter.join();
  close(pipe.fds[1]);
  pipe.fds[1] = -1;
  reader.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
}

// A descriptor that would block: the wait is asked with the bytes still to go, it may make room and go on,
// and what it fails with is what the write fails with. Without a wait, a full descriptor fails with EAGAIN.
TEST(WriteAll, AFullDescriptorAsksTheWaitWithWhatIsLeft) {
  Pipe pipe(O_NONBLOCK);
  const std::string bytes(300000, 'x');
  std::vector<size_t> asked;
  std::string got;
  EXPECT_EQ(WriteAll(pipe.writer(), bytes, [&](size_t left) {
              asked.push_back(left);
              got += pipe.Drain();
              return 0;
            }),
            0);
  got += pipe.Drain();
  EXPECT_EQ(got, bytes);
  ASSERT_FALSE(asked.empty());
  for (size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(asked[i], 0u);
    EXPECT_LT(asked[i], bytes.size());
    if (i > 0) {
      EXPECT_LT(asked[i], asked[i - 1]) << "each wait made room, so bytes were taken before the next";
    }
  }

  int waits = 0;
  EXPECT_EQ(WriteAll(pipe.writer(), bytes, [&](size_t) { return ++waits == 3 ? ETIMEDOUT : 0; }), ETIMEDOUT);
  EXPECT_EQ(waits, 3) << "a wait that makes no room is asked again until it gives up";
  EXPECT_EQ(WriteAll(pipe.writer(), bytes), EAGAIN);
}

TEST(WriteAll, AFailedWriteGivesItsErrno) {
  Pipe pipe;
  pipe.CloseReader();
  sigset_t pipeSet;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  EXPECT_EQ(WriteAll(pipe.writer(), "abc"), EPIPE);
  const timespec zero{0, 0};
  sigtimedwait(&pipeSet, nullptr, &zero);  // the SIGPIPE the write raised
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  EXPECT_EQ(WriteAll(-1, "abc"), EBADF);
  EXPECT_EQ(WriteAll(-1, ""), 0) << "nothing to write: no write is made";
}

}  // namespace
}  // namespace console
