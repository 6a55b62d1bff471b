#include "tarvex/core/fingerprint.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <new>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tarvex {

namespace {

static_assert(sizeof(XXH3_state_t) <= 640 && alignof(XXH3_state_t) <= 64, "the state room is too small");

XXH3_state_t* State(unsigned char* room) { return std::launder(reinterpret_cast<XXH3_state_t*>(room)); }
const XXH3_state_t* State(const unsigned char* room) {
  return std::launder(reinterpret_cast<const XXH3_state_t*>(room));
}

// 8 random bytes from the kernel; should it have none to give, the time and the process id stirred.
uint64_t DrawSeed() {
  uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const uint64_t mixed[] = {static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec),
                            static_cast<uint64_t>(getpid()), reinterpret_cast<uintptr_t>(&seed)};
  return XXH3_64bits(mixed, sizeof mixed);
}

}  // namespace

uint64_t Fingerprinter::ProcessSeed() {
  static const uint64_t seed = DrawSeed();
  return seed;
}

Fingerprinter::Fingerprinter(uint64_t seed) {
  XXH3_state_t* state = new (state_) XXH3_state_t;
  XXH3_INITSTATE(state);
  XXH3_128bits_reset_withSeed(state, seed);
}

void Fingerprinter::AddMore(std::string_view bytes) {
  XXH3_state_t* state = State(state_);
  XXH3_128bits_update(state, gathered_, used_);
  used_ = 0;
  XXH3_128bits_update(state, bytes.data(), bytes.size());
}

Fingerprint Fingerprinter::Result() const {
  // What is gathered goes in last, on a copy: more may be added after.
  XXH3_state_t state;
  std::memcpy(&state, State(state_), sizeof state);
  XXH3_128bits_update(&state, gathered_, used_);
  const XXH128_hash_t hash = XXH3_128bits_digest(&state);
  return {hash.low64, hash.high64};
}

}  // namespace tarvex
