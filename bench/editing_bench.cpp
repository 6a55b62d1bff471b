// Editing speed through the headless console: the real main loop, one key at a time.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "tests/tarvex/harness.h"

namespace {

using tarvex_test::Harness;

// Fills lines 1..count with text of typical length.
void Fill(Harness& h, int count) {
  for (int n = 1; n <= count; ++n) h.doc.lines[static_cast<size_t>(n)] = "A line of a letter with some ordinary words in it.";
  h.doc.lineCount = count;
}

// 100,000 characters typed at the top of a 1,000-line document; words wrap at the right margin, so about
// 1,500 new lines are inserted in front of the old ones.
void BM_TypeWithWordWrap(benchmark::State& state) {
  std::string text;
  while (text.size() < 100000) text += "quick brown fox ";
  text.resize(100000);
  for (auto _ : state) {
    state.PauseTiming();
    Harness h("SMODE= 3\r\nFSIZE= 4000\r\n");
    h.Start();
    Fill(h, 1000);
    state.ResumeTiming();
    h.Type(text);
    benchmark::DoNotOptimize(h.doc.lineCount);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TypeWithWordWrap)->Unit(benchmark::kMillisecond);

// One character typed (and one Enter) in the middle of documents of growing size: a character costs the
// same whatever the size; Enter moves the lines after the cursor by one place.
// The given keys, again and again, with the cursor in the middle of a document of state.range(0) lines.
void KeysInTheMiddle(benchmark::State& state, std::string_view keys) {
  const int lines = static_cast<int>(state.range(0));
  Harness h("SMODE= 3\r\nFSIZE= 32767\r\n");
  h.Start();
  Fill(h, lines);
  h.cursor.currentLine = lines / 2;
  h.cursor.cursorRow = 12;
  for (auto _ : state) h.Run(keys);
}

void BM_KeystrokeInTheMiddle(benchmark::State& state) { KeysInTheMiddle(state, "x Bksp"); }
BENCHMARK(BM_KeystrokeInTheMiddle)->Arg(1000)->Arg(8000)->Arg(32000);

void BM_EnterInTheMiddle(benchmark::State& state) { KeysInTheMiddle(state, "Enter Bksp"); }
BENCHMARK(BM_EnterInTheMiddle)->Arg(1000)->Arg(8000)->Arg(32000);

}  // namespace

BENCHMARK_MAIN();
