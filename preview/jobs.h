// The virtual printer: an endless printer stream cut into jobs at its idle gaps, each job drawn into a
// file of its own in a directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "preview/cli.h"

namespace preview {

// Collects the bytes of one job; the job is over once no byte has come for `idle` seconds. Times are
// seconds on a clock that only goes forward.
class JobSplitter {
 public:
  explicit JobSplitter(double idle) : idle_(idle) {}
  void Add(std::string_view bytes, double now, std::time_t wallClock);
  bool Pending() const { return !bytes_.empty(); }
  bool Due(double now) const { return Pending() && now - last_ >= idle_; }
  // Milliseconds until the job is due (at least 1), or -1 when none is pending.
  int MillisUntilDue(double now) const;
  // The job's bytes and the wall-clock time of its first byte; the splitter is empty afterwards.
  std::string Take(std::time_t& started);

 private:
  double idle_;
  double last_ = 0;
  std::time_t started_ = 0;
  std::string bytes_;
};

// "DIR/YYYYMMDD-HHMMSS-N" in local time, without the extension.
std::string JobStem(const std::string& dir, std::time_t started, size_t number);

// Reads the input the command line names until its end or SIGINT/SIGTERM, writing each job as it ends and
// the partial one at the stop. Returns the exit status.
int RunJobs(const CommandLine& cl);

}  // namespace preview
