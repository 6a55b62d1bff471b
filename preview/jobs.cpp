#include "preview/jobs.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "console/pure/visible_bytes.h"
#include "preview/byte_source.h"
#include "preview/output_files.h"
#include "preview/page_output.h"
#include "preview/render.h"

namespace preview {

void JobSplitter::Add(std::string_view bytes, double now, std::time_t wallClock) {
  if (bytes.empty()) return;
  if (bytes_ == 0) started_ = wallClock;
  bytes_ += bytes.size();
  last_ = now;
}

int JobSplitter::MillisUntilDue(double now) const {
  if (!Pending()) return -1;
  double left = last_ + idle_ - now;
  return left <= 0 ? 1 : static_cast<int>(std::ceil(left * 1000));
}

size_t JobSplitter::Take(std::time_t& started) {
  started = started_;
  return std::exchange(bytes_, 0);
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

}  // namespace

struct JobWriter::Job {
  Job(const Options& options, std::time_t first) : interpreter(options), started(first) {}
  Interpreter interpreter;
  std::time_t started;
  std::unique_ptr<PageOutput> output;  // made with the first page, when the job's name is chosen
  std::string shown;                   // the PDF's name or the PNG pattern
  size_t bytes = 0;                    // drawn
  size_t left = 0;                     // past the limit, read and not drawn
  bool failed = false;                 // a page could not be written: the rest is read and not drawn
};

JobWriter::JobWriter(const CommandLine& cl, Say note, Say line, size_t limit, std::string_view limitText)
    : cl_(cl), note_(std::move(note)), line_(std::move(line)), limit_(limit), limitText_(limitText) {}

JobWriter::~JobWriter() = default;

void JobWriter::Feed(std::string_view bytes, std::time_t started) {
  if (bytes.empty()) return;
  if (!job_) job_ = std::make_unique<Job>(cl_.options, started);
  Job& job = *job_;
  size_t room = limit_ - job.bytes;
  if (bytes.size() > room) {
    job.left += bytes.size() - room;
    bytes = bytes.substr(0, room);
  }
  job.bytes += bytes.size();
  if (job.failed || bytes.empty()) return;
  job.interpreter.Feed(bytes);
  Draw(job.interpreter.TakeFinishedPages());
}

void JobWriter::Draw(std::vector<Page> pages) {
  Job& job = *job_;
  if (pages.empty() || job.failed) return;
  if (!job.output) Name(job);
  std::string error = job.output->Add(std::move(pages));
  if (!error.empty()) {
    note_(error);
    job.failed = true;
  }
}

void JobWriter::Name(Job& job) {
  std::string stem;
  do stem = JobStem(cl_.jobs, job.started, ++number_);
  while (Exists(stem + (cl_.jobsPng ? "-1.png" : ".pdf")));  // a run started in the same second
  job.shown = cl_.jobsPng ? stem + "-%d.png" : stem + ".pdf";
  job.output = std::make_unique<PageOutput>(cl_.jobsPng ? OutputKind::kPng : OutputKind::kPdf, job.shown,
                                            job.interpreter.Model().width, cl_.dpi);
}

bool JobWriter::End() {
  if (!job_) return true;
  std::unique_ptr<Job> owned = std::move(job_);
  Job& job = *owned;
  PageModel model = job.interpreter.Finish();
  size_t pages = model.pagesTaken + model.pages.size();
  if (job.failed) return false;  // the failure was told when it came
  if (pages == 0) {
    note_("a job of " + std::to_string(job.bytes + job.left) + " bytes prints no page: nothing written");
    return true;
  }
  if (!job.output) Name(job);
  std::string error = job.output->Finish(std::move(model.pages));
  if (!error.empty()) {
    note_(error);
    job.output->Abandon();
    return false;
  }
  for (size_t i = 0; i < model.warnings.size() && i < kWarningsShown; ++i)
    note_(job.shown + ": warning at offset " + std::to_string(model.warnings[i].offset) + ": " +
          model.warnings[i].text);
  if (model.warningCount > kWarningsShown)
    note_(job.shown + ": " + std::to_string(model.warningCount - kWarningsShown) + " more warnings");
  if (job.left != 0)
    note_(job.shown + ": the job is longer than " + limitText_ + ", the most a print job may be: its first " +
          limitText_ + " is drawn, the other " + std::to_string(job.left) + " bytes are not");
  line_(job.shown + ": " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
  return true;
}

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
  // SIGINT and SIGTERM are held except while waiting for input, so that a stop never cuts a page's drawing
  // short: the partial job is written, then the program ends. Other signals that end the program (SIGHUP)
  // take the job's temporary file with them.
  RemoveTemporariesOnSignals();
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
  JobWriter writer(cl, Note, [](const std::string& text) { Line(stdout, console::VisibleBytes(text)); });
  bool failed = false;
  std::string chunk;
  // Each piece goes on to the job as it is read: the input is read on while the job is drawn.
  auto take = [&] {
    splitter.Add(chunk, Now(), std::time(nullptr));
    writer.Feed(chunk, splitter.Started());
  };
  auto end = [&] {
    std::time_t started;
    splitter.Take(started);
    if (!writer.End()) failed = true;
  };
  while (!stopSignal) {
    chunk.clear();
    SourceStatus status = source->Read(chunk, splitter.MillisUntilDue(Now()));
    std::string message = source->TakeMessage();
    if (!message.empty()) Note(message);
    take();
    if (status == SourceStatus::kError) failed = true;
    if (status == SourceStatus::kEnd || status == SourceStatus::kError) break;
    // Only a wait that brought nothing ends a job: the time its pages took to draw is no idle gap.
    if (status != SourceStatus::kData && splitter.Due(Now())) end();
  }
  // What writers had sent when the stop came belongs to the partial job.
  for (size_t drained = 0; stopSignal && drained < kDrainLimit;) {
    chunk.clear();
    if (source->Read(chunk, 0) != SourceStatus::kData) break;
    take();
    drained += chunk.size();
  }
  // A second stop while the last job is written ends the program at once, without its temporary file.
  if (stopSignal) {
    RemoveTemporariesOnSignals();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  }
  end();
  ReleaseFontCaches();
  return failed ? kFailure : 0;
}

}  // namespace preview
