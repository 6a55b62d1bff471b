// A 128-bit fingerprint of a stream of bytes fed in pieces: XXH3-128 under a seed. Under one seed equal streams
// give equal fingerprints, and two different streams give the same one with a chance of about 2^-128.
//
// The program's own fingerprints use a seed drawn at random once per process: no one can prepare two documents
// that are told apart by their bytes but not by their fingerprints. A fingerprint is therefore compared only with
// fingerprints made in the same process, and never written to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvex {

struct Fingerprint {
  uint64_t low = 0;   // the low 64 bits of the hash
  uint64_t high = 0;  // the high 64
  bool operator==(const Fingerprint&) const = default;
};

class Fingerprinter {
 public:
  // The seed of this process, the same on every call.
  static uint64_t ProcessSeed();

  explicit Fingerprinter(uint64_t seed = ProcessSeed());
  Fingerprinter(const Fingerprinter&) = delete;
  Fingerprinter& operator=(const Fingerprinter&) = delete;

  void Add(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() < kGather - used_) {  // the usual piece (a line, its length): gathered
      std::memcpy(gathered_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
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
  // Add for a piece that fills what is gathered: everything goes to the hash.
  void AddMore(std::string_view bytes);

  // The hash state, kept opaque here (its layout is the library's).
  static constexpr size_t kStateSize = 640;
  alignas(64) unsigned char state_[kStateSize];
  // Small pieces are gathered and hashed in runs: the hash is quickest on long inputs.
  static constexpr size_t kGather = 4096;
  char gathered_[kGather];
  size_t used_ = 0;  // bytes in gathered_, always less than kGather between calls
};

}  // namespace tarvex
