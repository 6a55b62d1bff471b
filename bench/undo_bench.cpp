// Undo and redo of a Replace-all over a full document: the time of each, and the bytes the step holds.
#include <benchmark/benchmark.h>

#include <string>

#include "tarvex/core/undo.h"
#include "tests/tarvex/harness.h"

namespace {

using tarvex_test::Harness;

// Equal to FSIZE in the configuration below, so the document is filled to its capacity; change
// both together.
constexpr int kLines = 32767;
constexpr const char* kLine = "A line of a letter with some ordinary words in it.";
// kLine after the keys in Replaced have run: "letter", found once, becomes "message". Changing one
// means changing all three.
constexpr const char* kReplaced = "A line of a message with some ordinary words in it.";

// A document of kLines lines, each changed by one Replace-all without questions: one step.
struct Replaced {
  Harness h{"SMODE= 3\r\nFSIZE= 32767\r\n"};
  Replaced() {
    h.Start();
    for (int n = 1; n <= kLines; ++n) h.doc.lines[static_cast<size_t>(n)] = kLine;
    h.doc.lineCount = kLines;
    h.Run("F5 R letter Enter message Enter N Enter");
  }
  bool LastLineIs(const char* text) const { return h.doc.lines.View(kLines) == text; }
};

void BM_UndoReplaceAll(benchmark::State& state) {
  Replaced r;
  if (!r.LastLineIs(kReplaced)) state.SkipWithError("the replace did not reach the last line");
  // Read before the loop, while the replace is still the newest step.
  const size_t bytes = r.h.doc.undo.NewestBytes();
  for (auto _ : state) {
    r.h.Run("Ctrl-Z");
    // The redo is untimed and puts the replaced text back, so each iteration undoes the same step.
    state.PauseTiming();
    r.h.Run("Ctrl-Y");
    state.ResumeTiming();
  }
  // Had both keys done nothing, the last line would still match; the condition on the tones is
  // there for that.
  if (!r.LastLineIs(kReplaced) || !r.h.con.tones.empty()) state.SkipWithError("undo and redo did not alternate");
  state.counters["step_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_line"] = static_cast<double>(bytes) / kLines;
}
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond);

void BM_RedoReplaceAll(benchmark::State& state) {
  Replaced r;
  const size_t bytes = r.h.doc.undo.NewestBytes();
  for (auto _ : state) {
    // Undone off the clock, so the timed redo starts from the original text.
    state.PauseTiming();
    r.h.Run("Ctrl-Z");
    state.ResumeTiming();
    r.h.Run("Ctrl-Y");
  }
  if (!r.LastLineIs(kReplaced) || !r.h.con.tones.empty()) state.SkipWithError("undo and redo did not alternate");
  state.counters["step_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RedoReplaceAll)->Unit(benchmark::kMillisecond);

}  // namespace
