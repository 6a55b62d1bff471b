#include "preview/jobs.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "console/visible_bytes.h"
#include "preview/byte_source.h"
#include "preview/output_files.h"
#include "preview/render.h"

namespace preview {

void JobSplitter::Add(std::string_view bytes, double now, std::time_t wallClock) {
  if (bytes.empty()) return;
  if (bytes_.empty()) started_ = wallClock;
  bytes_.append(bytes);
  last_ = now;
}

int JobSplitter::MillisUntilDue(double now) const {
  if (!Pending()) return -1;
  double left = last_ + idle_ - now;
  return left <= 0 ? 1 : static_cast<int>(std::ceil(left * 1000));
}

std::string JobSplitter::Take(std::time_t& started) {
  started = started_;
  std::string out;
  out.swap(bytes_);
  return out;
}

std::string JobStem(const std::string& dir, std::time_t started, size_t number) {
  std::tm local{};
  localtime_r(&started, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  return base + stamp + "-" + std::to_string(number);
}

namespace {

constexpr int kFailure = 1;
constexpr size_t kWarningsShown = 5;
// At a stop, what is already waiting to be read is read up to this much.
constexpr size_t kDrainLimit = size_t{16} << 20;

volatile sig_atomic_t stopSignal = 0;

void OnStop(int signal) { stopSignal = signal; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One whole line to a stream, so that lines of standard output and error never mix in a shared pipe.
void Line(std::FILE* to, const std::string& text) {
  std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
  std::fflush(to);
}

void Note(const std::string& text) { Line(stderr, "tarvex-preview: " + console::VisibleBytes(text)); }

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

class JobWriter {
 public:
  explicit JobWriter(const CommandLine& cl) : cl_(cl) {}

  // Draws and writes one job; false when it could not be written.
  bool Write(const std::string& bytes, std::time_t started) {
    PageModel model = Interpret(bytes, cl_.options);
    if (model.pages.empty()) {
      Note("a job of " + std::to_string(bytes.size()) + " bytes prints no page: nothing written");
      return true;
    }
    std::string stem;
    do stem = JobStem(cl_.jobs, started, ++number_);
    while (Exists(stem + (cl_.jobsPng ? "-1.png" : ".pdf")));  // a run started in the same second
    std::string shown = cl_.jobsPng ? stem + "-%d.png" : stem + ".pdf";
    std::vector<OutputFile> files;
    std::string error;
    try {
      if (cl_.jobsPng) {
        for (size_t page = 0; page < model.pages.size(); ++page)
          files.push_back({PageFileName(shown, page + 1), RenderPng(model, page, cl_.dpi)});
      } else {
        files.push_back({shown, RenderPdf(model)});
      }
      error = WriteFiles(files);
    } catch (const RenderError& e) {
      error = e.what();
    }
    if (!error.empty()) {
      Note(error);
      return false;
    }
    for (size_t i = 0; i < model.warnings.size() && i < kWarningsShown; ++i)
      Note(shown + ": warning at offset " + std::to_string(model.warnings[i].offset) + ": " + model.warnings[i].text);
    if (model.warnings.size() > kWarningsShown)
      Note(shown + ": " + std::to_string(model.warnings.size() - kWarningsShown) + " more warnings");
    size_t pages = model.pages.size();
    Line(stdout, console::VisibleBytes(shown) + ": " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
    return true;
  }

 private:
  const CommandLine& cl_;
  size_t number_ = 0;
};

}  // namespace

int RunJobs(const CommandLine& cl) {
  struct stat st {};
  if (stat(cl.jobs.c_str(), &st) != 0) {
    Note("cannot write jobs to " + cl.jobs + ": " + std::strerror(errno));
    return kFailure;
  }
  if (!S_ISDIR(st.st_mode)) {
    Note("cannot write jobs to " + cl.jobs + ": not a directory");
    return kFailure;
  }
  // SIGINT and SIGTERM are held except while waiting for input, so that a stop never cuts a job's drawing
  // or writing short: the partial job is written, then the program ends.
  sigset_t stops, waitMask;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_BLOCK, &stops, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a closed standard output is an error of a write, not the end of the program

  std::string error;
  std::unique_ptr<ByteSource> source = cl.follow.empty() ? OpenStream(cl.input, waitMask, error)
                                                         : OpenFollow(cl.follow, cl.fromStart, waitMask, error);
  if (!source) {
    Note(error);
    return kFailure;
  }
  std::string from = !cl.follow.empty()                     ? cl.follow
                     : cl.input.empty() || cl.input == "-" ? std::string("standard input")
                                                           : cl.input;
  Note("printing the jobs from " + from + " into " + cl.jobs + "; SIGINT or SIGTERM ends");
  JobSplitter splitter(cl.idle);
  JobWriter writer(cl);
  bool failed = false;
  std::string chunk;
  while (!stopSignal) {
    chunk.clear();
    SourceStatus status = source->Read(chunk, splitter.MillisUntilDue(Now()));
    std::string message = source->TakeMessage();
    if (!message.empty()) Note(message);
    splitter.Add(chunk, Now(), std::time(nullptr));
    if (status == SourceStatus::kError) failed = true;
    if (status == SourceStatus::kEnd || status == SourceStatus::kError) break;
    if (splitter.Due(Now())) {
      std::time_t started;
      std::string job = splitter.Take(started);
      if (!writer.Write(job, started)) failed = true;
    }
  }
  // What writers had sent when the stop came belongs to the partial job.
  for (size_t drained = 0; stopSignal && drained < kDrainLimit;) {
    chunk.clear();
    if (source->Read(chunk, 0) != SourceStatus::kData) break;
    splitter.Add(chunk, Now(), std::time(nullptr));
    drained += chunk.size();
  }
  if (splitter.Pending()) {
    std::time_t started;
    std::string job = splitter.Take(started);
    if (!writer.Write(job, started)) failed = true;
  }
  ReleaseFontCaches();
  return failed ? kFailure : 0;
}

}  // namespace preview
