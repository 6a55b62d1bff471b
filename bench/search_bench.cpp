// Replacing without a question through the headless console: the real main loop and the F5 dialogue.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "tests/tarvex/harness.h"

namespace {

using tarvex_test::Harness;

constexpr const char* kLine = "A line of a letter with some ordinary words in it.";

// A word that occurs once on every line of the document is replaced (option N, so without a question, to the
// end of the document) with the given F5 keys; the time per line stays the same whatever the size.
void ReplaceOnEveryLine(benchmark::State& state, std::string_view keys) {
  const int lines = static_cast<int>(state.range(0));
  Harness h("SMODE= 3\r\nFSIZE= 32767\r\n");
  h.Start();
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 1; n <= lines; ++n) h.doc.lines[static_cast<size_t>(n)] = kLine;
    h.doc.lineCount = lines;
    h.cursor = tarvex::Cursor{};
    h.search = tarvex::SearchSettings{};
    state.ResumeTiming();
    h.Run(keys);
    benchmark::DoNotOptimize(h.doc.lines[static_cast<size_t>(lines)].size());
  }
  if (h.doc.lines[static_cast<size_t>(lines)] != "A line of a message with some ordinary words in it.")
    state.SkipWithError("the last line was not replaced");
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_ReplaceOnEveryLine(benchmark::State& state) {
  ReplaceOnEveryLine(state, "F5 R letter Enter message Enter N Enter");
}
BENCHMARK(BM_ReplaceOnEveryLine)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The same with option I: every line is compared in its case-folded form.
void BM_ReplaceOnEveryLineIgnoringCase(benchmark::State& state) {
  ReplaceOnEveryLine(state, "F5 R LETTER Enter message Enter NI Enter");
}
BENCHMARK(BM_ReplaceOnEveryLineIgnoringCase)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
