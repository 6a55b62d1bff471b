/*
 * Opens a pseudo-terminal for tests and collects what is written to its slave side. The
 * constructor returns early when a step fails, leaving the master for the destructor to close; the
 * slave's path and descriptor are stored last, once raw mode is set.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace testing_support {

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (name == nullptr) return;
  const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return;
  termios mode{};
  if (tcgetattr(slave, &mode) != 0) {
    close(slave);
    return;
  }
  // Raw mode turns off echo and newline translation, so bytes reach the master as they were
  // written.
  cfmakeraw(&mode);
  if (tcsetattr(slave, TCSANOW, &mode) != 0) {
    close(slave);
    return;
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  slavePath_ = name;
  slave_ = slave;
}

PtyPair::~PtyPair() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

// Stops at `count` bytes, on an error, or after `quietMs` without output; the wait starts afresh
// after each arrival.
std::string PtyPair::Read(size_t count, int quietMs) {
  std::string got;
  char buffer[65536];
  while (master_ >= 0 && got.size() < count) {
    const ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - got.size()));
    if (n > 0) {
      got.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    pollfd ready{master_, POLLIN, 0};
    const int rc = poll(&ready, 1, quietMs);
    if (rc == 0) break;
    if (rc < 0 && errno != EINTR) break;
  }
  return got;
}

}  // namespace testing_support
