// Building printer byte streams in tests: E("D", {5, 10, 0}) is ESC D 5 10 NUL.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "preview/interpreter.h"

namespace preview_test {

inline std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

inline std::string E(std::string_view command, std::initializer_list<int> params = {}) {
  return "\x1b" + std::string(command) + B(params);
}

inline std::string Times(int n, std::string_view s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Readable bytes for failure messages: printable ASCII as it is, the rest as <decimal>.
inline std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == 27) {
      out += "<ESC>";
    } else if (u >= 32 && u < 127) {
      out += c;
    } else {
      out += "<" + std::to_string(u) + ">";
    }
  }
  return out;
}

inline preview::PageModel Print(preview::Profile profile, std::string_view bytes) {
  return preview::Interpret(bytes, {profile, preview::kFanfold});
}

inline constexpr preview::Profile kE9 = preview::Profile::kEpson9;
inline constexpr preview::Profile kE24 = preview::Profile::kEpson24;
inline constexpr preview::Profile kPP = preview::Profile::kProprinter;

}  // namespace preview_test
