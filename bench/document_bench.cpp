// Documents of the largest size: Load text and Save text of a 32,767-line file, its recovery check, and the
// headless program started with FSIZE 32767 up to its working screen. Besides the times, load, save and start-up
// report how much resident memory they took at the peak (malloc's free memory is given back first, so that reused
// memory counts too).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "tarvex/core/changes.h"
#include "tarvex/menus/file_commands.h"
#include "tests/tarvex/harness.h"

namespace {

using tarvex_test::Harness;

constexpr int kLines = 32767;
constexpr std::string_view kConfig = "SMODE= 3\r\nFSIZE= 32767\r\n";

// Lines of 54 to 76 characters of words, each ended with CR LF: a long letter, the same every run.
std::string LargeDocument() {
  static constexpr std::string_view kWords[] = {"the",   "of",    "and",     "letter", "printer", "a",
                                                "with",  "some",  "ordinary", "words",  "in",      "it",
                                                "paper", "ribbon", "margin",  "page",   "line",    "typed"};
  std::mt19937 gen(1987);
  std::uniform_int_distribution<int> width(54, 76);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::string bytes;
  for (int n = 0; n < kLines; ++n) {
    const size_t target = static_cast<size_t>(width(gen));
    std::string line;
    while (line.size() < target) {
      if (!line.empty()) line += ' ';
      line += kWords[word(gen)];
    }
    line.resize(target);
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

const std::string& Document() {
  static const std::string bytes = LargeDocument();
  return bytes;
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM), or -1.
long StatusKib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':')
      return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// The resident memory `run` adds at its peak, in bytes: the high-water mark is reset to the resident size just
// before it. -1 where the kernel does not allow the reset.
template <typename Run>
double PeakGrowth(Run run) {
  malloc_trim(0);
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    if (!reset.flush()) return -1;
  }
  const long before = StatusKib("VmRSS");
  run();
  const long peak = StatusKib("VmHWM");
  if (before < 0 || peak < 0) return -1;
  return static_cast<double>(peak - before) * 1024;
}

// Load text of the 32,767-line file into a program started with that capacity.
void BM_LoadLargeFile(benchmark::State& state) {
  Harness h(kConfig);
  h.Start();
  const std::string path = h.dir.Write("LETTER.TXT", Document());
  const double peak = PeakGrowth([&] { tarvex::LoadText(h.p, path); });
  for (auto _ : state) {
    tarvex::LoadText(h.p, path);
    benchmark::DoNotOptimize(h.doc.lineCount);
  }
  if (h.doc.lineCount != kLines) state.SkipWithError("the file was not loaded whole");
  state.counters["lines"] = kLines;
  state.counters["file_bytes"] = static_cast<double>(Document().size());
  state.counters["peak_rss_per_file_byte"] = peak / static_cast<double>(Document().size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond);

// Save text of the loaded 32,767-line document over its file (temporary, fsync, rename).
void BM_SaveLargeFile(benchmark::State& state) {
  Harness h(kConfig);
  h.Start();
  const std::string path = h.dir.Write("LETTER.TXT", Document());
  tarvex::LoadText(h.p, path);
  const double peak = PeakGrowth([&] { tarvex::SaveText(h.p, path); });
  for (auto _ : state) {
    if (!tarvex::SaveText(h.p, path)) state.SkipWithError("the save failed");
  }
  if (h.dir.Read("LETTER.TXT") != Document()) state.SkipWithError("the saved file differs from the loaded one");
  state.counters["lines"] = kLines;
  state.counters["peak_rss_per_file_byte"] = peak / static_cast<double>(Document().size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_SaveLargeFile)->Unit(benchmark::kMillisecond);

// The recovery check of the loaded 32,767-line document: its fingerprint, compared with the one kept at the load.
void BM_RecoveryCheckLargeFile(benchmark::State& state) {
  Harness h(kConfig);
  h.Start();
  tarvex::LoadText(h.p, h.dir.Write("LETTER.TXT", Document()));
  for (auto _ : state) {
    if (tarvex::DocumentModified(h.p)) state.SkipWithError("the loaded document counts as changed");
  }
  state.counters["lines"] = kLines;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_RecoveryCheckLargeFile)->Unit(benchmark::kMicrosecond);

// The headless program with FSIZE 32767 from its start to the working screen (the banner's key answered). The
// records, the configuration file and the temporary directory are made outside the timing.
void BM_StartupWithLargestCapacity(benchmark::State& state) {
  double peak = -1;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Harness h(kConfig);
      state.ResumeTiming();
      h.Start();
      benchmark::DoNotOptimize(h.doc.capacity);
      state.PauseTiming();
      if (h.doc.capacity != kLines) state.SkipWithError("the capacity was not read");
    }
    state.ResumeTiming();
  }
  {
    Harness h(kConfig);
    peak = PeakGrowth([&] { h.Start(); });
  }
  state.counters["peak_rss_kib"] = peak / 1024;
}
BENCHMARK(BM_StartupWithLargestCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace
