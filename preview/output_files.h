// Writing the preview's files so that none is ever left half-written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace preview {

struct OutputFile {
  std::string name;
  std::string bytes;
};

// Each file goes to a temporary file in its directory first; only when all are written and synced are they
// renamed over their names. Returns empty, or the message of the failure; no temporary file is left. A
// failure while writing changes no named file; should a rename fail, the files renamed before it stay.
std::string WriteFiles(const std::vector<OutputFile>& files);

}  // namespace preview
