// The command line of tarvex-preview.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "preview/interpreter.h"

namespace preview {

enum class OutputKind : uint8_t { kNone, kPdf, kPng };

struct CommandLine {
  Options options;
  std::string output;            // empty: no drawing
  OutputKind kind = OutputKind::kNone;
  bool explain = false;
  std::string input;             // empty or "-": standard input
  int dpi = 150;
  bool help = false;
  // The virtual printer: each job of the stream written into this directory (empty: one document).
  std::string jobs;
  double idle = 3;               // seconds without a byte that end a job
  bool jobsPng = false;          // jobs as PNG pages, not PDF
  std::string follow;            // a file read as it grows, in place of `input`
  bool fromStart = false;        // follow it from its start, not its end
};

// The arguments after the program name; a mistake gives its message instead.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string_view>& args);

std::string_view UsageText();

// The file name of page `page` (from 1): the pattern with "%d" replaced by the number. A pattern without
// "%d" names the one page of a one-page document.
std::string PageFileName(std::string_view pattern, size_t page);

}  // namespace preview
