#include "tarvex/core/fingerprint.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarvex {

namespace {

void Round(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

uint64_t LittleEndianWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

Fingerprinter::Fingerprinter(uint64_t key0, uint64_t key1)
    : state_{0x736f6d6570736575 ^ key0,
             0x646f72616e646f6d ^ key1 ^ 0xee,  // 0xee: the 128-bit output
             0x6c7967656e657261 ^ key0,
             0x7465646279746573 ^ key1} {}

void Fingerprinter::State::Compress(const char* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint64_t word = LittleEndianWord(words + 8 * i);
    v3 ^= word;
    Round(v0, v1, v2, v3);
    Round(v0, v1, v2, v3);
    v0 ^= word;
  }
}

void Fingerprinter::AddMore(std::string_view bytes) {
  total_ += bytes.size();
  const char* data = bytes.data();
  size_t size = bytes.size();
  if (used_ > 0) {
    const size_t take = kGather - used_;
    std::memcpy(gathered_ + used_, data, take);
    data += take;
    size -= take;
    state_.Compress(gathered_, kGather / 8);
    used_ = 0;
  }
  const size_t words = size / 8;
  state_.Compress(data, words);
  used_ = size - 8 * words;
  std::memcpy(gathered_, data + 8 * words, used_);
}

Fingerprint Fingerprinter::Result() const {
  State s = state_;
  s.Compress(gathered_, used_ / 8);
  char last[8] = {};
  std::memcpy(last, gathered_ + used_ / 8 * 8, used_ % 8);
  last[7] = static_cast<char>(total_ & 0xff);
  s.Compress(last, 1);
  s.v2 ^= 0xee;
  for (int i = 0; i < 4; ++i) Round(s.v0, s.v1, s.v2, s.v3);
  Fingerprint out;
  out.low = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  s.v1 ^= 0xdd;
  for (int i = 0; i < 4; ++i) Round(s.v0, s.v1, s.v2, s.v3);
  out.high = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return out;
}

}  // namespace tarvex
