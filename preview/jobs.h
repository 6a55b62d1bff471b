// The virtual printer: an endless printer stream cut into jobs at its idle gaps, each job drawn into a
// file of its own in a directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/cli.h"
#include "preview/input.h"

namespace preview {

// Tells where one job ends: once no byte has come for `idle` seconds. Times are seconds on a clock that
// only goes forward. It keeps no bytes: they go on to the job as they come.
class JobSplitter {
 public:
  explicit JobSplitter(double idle) : idle_(idle) {}
  void Add(std::string_view bytes, double now, std::time_t wallClock);
  bool Pending() const { return bytes_ != 0; }
  bool Due(double now) const { return Pending() && now - last_ >= idle_; }
  // Milliseconds until the job is due (at least 1), or -1 when none is pending.
  int MillisUntilDue(double now) const;
  // The wall-clock time of the pending job's first byte.
  std::time_t Started() const { return started_; }
  // The job's length and the wall-clock time of its first byte; no job is pending afterwards.
  size_t Take(std::time_t& started);

 private:
  double idle_;
  double last_ = 0;
  std::time_t started_ = 0;
  size_t bytes_ = 0;
};

// Draws one job after another as their bytes come, never holding a job whole: its pages are drawn as the
// printer ejects them, a PDF into a temporary file renamed at the job's end, PNG pages each as it is
// finished. A job longer than `limit` bytes is drawn up to the limit; the rest is read and left out, with
// a note. Notes (errors, warnings) and the one line of each job written go to the functions given.
class JobWriter {
 public:
  using Say = std::function<void(const std::string&)>;
  JobWriter(const CommandLine& cl, Say note, Say line, size_t limit = kMaxInput,
            std::string_view limitText = kMaxInputText);
  ~JobWriter();
  JobWriter(const JobWriter&) = delete;
  JobWriter& operator=(const JobWriter&) = delete;

  // The next bytes of the job; `started` is the wall-clock time of its first byte.
  void Feed(std::string_view bytes, std::time_t started);
  // The job is over: its last pages are drawn and its files committed. False when they could not be.
  bool End();

 private:
  struct Job;
  void Draw(std::vector<Page> pages);
  void Name(Job& job);  // chooses the job's file name, with its first page

  const CommandLine& cl_;
  Say note_, line_;
  size_t limit_;
  std::string limitText_;
  size_t number_ = 0;
  std::unique_ptr<Job> job_;
};

// "DIR/YYYYMMDD-HHMMSS-N" in local time, without the extension.
std::string JobStem(const std::string& dir, std::time_t started, size_t number);

// Reads the input the command line names until its end or SIGINT/SIGTERM, writing each job as it ends and
// the partial one at the stop. Returns the exit status.
int RunJobs(const CommandLine& cl);

}  // namespace preview
