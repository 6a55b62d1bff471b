// The key decoder: any bytes, split anyhow, give the same keys, and nothing pending is left after the deadline.
// Where no control byte was sent, no control key and no extended key comes out but the one that refuses a character
// code page 437 lacks: a glyph never turns into a key.
//
// Input: a byte of options (bit 0 the Linux console, bit 1 Backspace sent as 0x08), a byte that seeds the
// splitting, then the bytes from the terminal.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/pure/keys.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string Shown(const std::vector<console::Key>& keys) {
  std::string out;
  for (const console::Key& k : keys) out += (k.extended ? " x" : " ") + std::to_string(k.code);
  return out;
}

// Feeds the chunks at time 0 (no ESC delay passes between them), then lets the deadline pass.
std::vector<console::Key> Decode(const console::DecoderOptions& options, const std::vector<std::string_view>& chunks) {
  console::KeyDecoder decoder(options);
  std::vector<console::Key> keys;
  for (std::string_view chunk : chunks) decoder.Feed(chunk, 0, keys);
  if (const int64_t deadline = decoder.Deadline(); deadline >= 0) {
    decoder.Expire(deadline, keys);
    tarvex_fuzz::Check(decoder.Deadline() == -1, "bytes still pending after the deadline");
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  console::DecoderOptions options;
  options.linuxConsole = (data[0] & 1) != 0;
  options.erase = (data[0] & 2) != 0 ? 0x08 : 0x7f;
  std::mt19937 random(data[1]);
  const std::string_view bytes = tarvex_fuzz::Text(data + 2, size - 2);

  const std::vector<console::Key> whole = Decode(options, {bytes});
  std::vector<std::string_view> pieces, single;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = 1 + random() % 9;
    pieces.push_back(bytes.substr(at, length));
    at += length;
  }
  for (size_t at = 0; at < bytes.size(); ++at) single.push_back(bytes.substr(at, 1));
  const std::vector<console::Key> split = Decode(options, pieces), bytewise = Decode(options, single);
  tarvex_fuzz::Check(split == whole && bytewise == whole, "the keys depend on how the bytes were split: whole" +
                                                              Shown(whole) + ", in pieces" + Shown(split) +
                                                              ", byte by byte" + Shown(bytewise));

  bool controlSent = false;
  for (unsigned char c : bytes) controlSent = controlSent || c < 0x20 || c == 0x7f;
  if (!controlSent)
    for (const console::Key& key : whole)
      tarvex_fuzz::Check(key == console::kUnplacedChar || (!key.extended && key.code >= 0x20),
                         "printable bytes " + tarvex_fuzz::Shown(bytes) + " gave the key" + Shown({key}));
  return 0;
}
