/*
 * Cuts a byte string into lines in one forward pass, after dropping the end-of-text byte and all
 * behind it.
 */
#include "tarvex/core/text_lines.h"

namespace tarvex {

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  size_t end = bytes.find(kEndOfText);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  size_t start = 0;
  // A line end at the very end adds no empty line: "a" CR LF gives one line.
  while (start < bytes.size()) {
    size_t stop = bytes.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, stop - start));
    start = stop + 1;
    if (bytes[stop] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace tarvex
