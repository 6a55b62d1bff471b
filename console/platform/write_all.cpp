/*
 * Bounds WriteAll by a single deadline taken at the start: whenever the descriptor would block,
 * poll waits only for the milliseconds still left.
 */
#include "console/platform/write_all.h"

#include <poll.h>

#include <cstdint>

#include "console/platform/clock.h"

namespace console {

void WriteWithin(int fd, std::string_view bytes, int ms) {
  const int64_t deadlineMs = NowMs() + ms;
  WriteAll(fd, bytes, [&](size_t) {
    const int64_t left = deadlineMs - NowMs();
    if (left <= 0) return ETIMEDOUT;
    struct pollfd p {fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
    return 0;
  });
}

}  // namespace console
