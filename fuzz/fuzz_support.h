// What the libFuzzer targets share: how a broken property ends the run, and tarvex started headless in a
// directory of its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/tarvex/harness.h"

namespace tarvex_fuzz {

// A property that does not hold: libFuzzer keeps the input that broke it.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\nfuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Bytes shown with their control and non-ASCII characters escaped, for failure messages.
inline std::string Shown(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out + "\"";
}

// tarvex with `config` as VARN.CFG (or none), its files and printers in a temporary directory that is the
// current directory while it lives; VARN is "./", so every name the program opens stays inside it. `charset` is
// TARVEX_CHARSET.
struct HeadlessTarvex {
  explicit HeadlessTarvex(std::string_view config, std::string charset = "auto")
      : h(config, {{"VARN", "./"}, {"TARVEX_CHARSET", std::move(charset)}}), inside(h.dir.path()) {
    if (!inside.entered()) Fail("cannot enter " + h.dir.path());
  }
  tarvex_test::Harness h;
  testing_support::InDirectory inside;
};

}  // namespace tarvex_fuzz
