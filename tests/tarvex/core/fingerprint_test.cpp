// The fingerprint that tells a changed document: XXH3 of 128 bits over the pieces joined, under a seed.
#include "tarvex/core/fingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tarvex_test {
namespace {

TEST(Fingerprint, IsXxh3Of128BitsOfThePiecesJoinedUnderItsSeed) {
  // Lengths on both sides of the hash's own steps (16, 128, 240 bytes, its 256-byte buffer, whole stripes).
  std::string message;
  for (int i = 0; i < 5000; ++i) message.push_back(static_cast<char>(i * 7 + i / 256));
  constexpr uint64_t kSeed = 0x0706050403020100;
  for (const size_t length : {0, 15, 16, 63, 128, 240, 241, 256, 1024, 5000}) {
    const std::string_view m(message.data(), length);
    const XXH128_hash_t want = XXH3_128bits_withSeed(m.data(), m.size(), kSeed);
    for (const size_t piece : {1, 3, 8, 64, 300}) {
      SCOPED_TRACE(std::to_string(length) + " bytes in pieces of " + std::to_string(piece));
      tarvex::Fingerprinter f(kSeed);
      for (size_t at = 0; at < m.size(); at += piece) f.Add(m.substr(at, piece));
      EXPECT_TRUE(f.Result() == (tarvex::Fingerprint{want.low64, want.high64}));
    }
  }
  tarvex::Fingerprinter number, bytes;
  number.AddNumber(0x0102030405060708);
  bytes.Add("\x08\x07\x06\x05\x04\x03\x02\x01");
  EXPECT_TRUE(number.Result() == bytes.Result()) << "a number is its 8 bytes, little-endian";

  // The program's own seed stays the same for the process; another seed gives another result.
  EXPECT_EQ(tarvex::Fingerprinter::ProcessSeed(), tarvex::Fingerprinter::ProcessSeed());
  tarvex::Fingerprinter seeded(tarvex::Fingerprinter::ProcessSeed()), other(tarvex::Fingerprinter::ProcessSeed() + 1);
  seeded.Add("text");
  other.Add("text");
  bytes.Add("text");
  EXPECT_FALSE(seeded.Result() == other.Result());
  tarvex::Fingerprinter own;
  own.Add("\x08\x07\x06\x05\x04\x03\x02\x01text");
  EXPECT_TRUE(own.Result() == bytes.Result()) << "the default seed is the process's";
}

}  // namespace
}  // namespace tarvex_test
