// Writing a whole buffer to a descriptor: short writes and interruptions retried, a byte taken never offered
// again. What a write does when the descriptor would block is the caller's: each waits its own way (a
// deadline, a stall time, the signal pipe) or fails at once.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace console {

// Writes all of `bytes` to `fd`. When the descriptor would block, `wait(left)` is asked, `left` the bytes
// still to go: it returns 0 to try again (having waited as it sees fit) or the errno value the write fails
// with. Returns 0, the errno value of the write that failed, or EIO for a write that took nothing.
// Async-signal-safe when `wait` is.
template <typename Wait>
int WriteAll(int fd, std::string_view bytes, Wait&& wait) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n == 0) {
      return EIO;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return errno;
    } else if (const int err = wait(bytes.size()); err != 0) {
      return err;
    }
  }
  return 0;
}

// Writes all of `bytes` to a descriptor that blocks (one that would not fails with EAGAIN).
inline int WriteAll(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes, [](size_t) { return EAGAIN; });
}

// Writes to a non-blocking descriptor what it takes within `ms`. Async-signal-safe.
void WriteWithin(int fd, std::string_view bytes, int ms);

}  // namespace console
