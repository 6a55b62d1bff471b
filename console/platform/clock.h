// The one clock of the platform floor: monotonic milliseconds, for deadlines and the time between key bytes.
#pragma once

#include <time.h>

#include <cstdint>

namespace console {

// Milliseconds on the monotonic clock (from an unspecified start). Async-signal-safe.
inline int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace console
