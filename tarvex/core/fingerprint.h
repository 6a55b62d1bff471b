// A 128-bit fingerprint of a stream of bytes fed in pieces: SipHash-2-4 with its 128-bit output. Equal streams
// give equal fingerprints; two different streams give the same one with a chance of about 2^-128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvex {

struct Fingerprint {
  uint64_t low = 0;   // the first 8 bytes of the output, little-endian
  uint64_t high = 0;  // the last 8
  bool operator==(const Fingerprint&) const = default;
};

class Fingerprinter {
 public:
  // The key of the program's own fingerprints.
  static constexpr uint64_t kKey0 = 0x7461727665782064;
  static constexpr uint64_t kKey1 = 0x6f63756d656e7473;

  explicit Fingerprinter(uint64_t key0 = kKey0, uint64_t key1 = kKey1);

  void Add(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() < kGather - used_) {  // the usual piece: gathered
      std::memcpy(gathered_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      total_ += bytes.size();
      return;
    }
    AddMore(bytes);
  }
  // `n` as 8 bytes, little-endian.
  void AddNumber(uint64_t n) {
    char bytes[8];
    for (char& b : bytes) {
      b = static_cast<char>(n & 0xff);
      n >>= 8;
    }
    Add(std::string_view(bytes, sizeof bytes));
  }
  // The fingerprint of everything added so far (more may be added after).
  Fingerprint Result() const;

 private:
  // Add for a piece that fills what is gathered.
  void AddMore(std::string_view bytes);

  struct State {
    uint64_t v0, v1, v2, v3;
    void Compress(const char* words, size_t count);
  };
  // Small pieces (a line, its length) are gathered and compressed in runs of whole words.
  static constexpr size_t kGather = 256;

  State state_;
  char gathered_[kGather];
  size_t used_ = 0;     // bytes in gathered_, always less than kGather between calls
  uint64_t total_ = 0;  // bytes added
};

}  // namespace tarvex
