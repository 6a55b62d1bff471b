// Print preview speed: interpreting a printer byte stream into pages, and drawing 100 pages as PDF or PNG.
#include <benchmark/benchmark.h>

#include <string>

#include "preview/interpreter.h"
#include "preview/render.h"

namespace {

// A document as tarvex prints it with the epson9 example: START, then per page 6 top-margin lines, 54 lines of
// text with a bold and an underlined word in every third line, and a form feed.
std::string Document(int pages) {
  const std::string esc = "\x1b";
  std::string out = esc + "@" + esc + "t\x01" + esc + "6";
  for (int p = 0; p < pages; ++p) {
    for (int i = 0; i < 6; ++i) out += "\r\n";
    for (int line = 0; line < 54; ++line) {
      out += "    The quick brown fox jumps over the lazy dog, line ";
      out += std::to_string(line + 1);
      if (line % 3 == 0) out += ", " + esc + "Ebold" + esc + "F and " + esc + "-\x01underlined" + esc + "-" + '\0';
      out += ".\r\n";
    }
    out += "\f";
  }
  return out;
}

void BM_Interpret(benchmark::State& state) {
  std::string doc = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    preview::PageModel m = preview::Interpret(doc, {});
    benchmark::DoNotOptimize(m.pages.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Interpret)->Arg(25)->Arg(50)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_RenderPdf100Pages(benchmark::State& state) {
  preview::PageModel m = preview::Interpret(Document(100), {});
  for (auto _ : state) {
    std::string pdf = preview::RenderPdf(m);
    benchmark::DoNotOptimize(pdf.data());
    state.counters["bytes"] = static_cast<double>(pdf.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.pages.size()));
}
BENCHMARK(BM_RenderPdf100Pages)->Unit(benchmark::kMillisecond);

void BM_RenderPng150Dpi(benchmark::State& state) {
  preview::PageModel m = preview::Interpret(Document(1), {});
  for (auto _ : state) {
    std::string png = preview::RenderPng(m, 0, 150);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_RenderPng150Dpi)->Unit(benchmark::kMillisecond);

// A page of 360 x 360 dpi bit images as 24-pin drivers send it: 8 inches of ESC * 40 columns, two passes
// 1/360 inch apart for each band of 24 pins at 1/180 inch, a halftone that inks half the dots.
std::string BitImagePage360() {
  const std::string esc = "\x1b";
  std::string out = esc + "@" + esc + "3" + '\x18';
  const int columns = 8 * 360;
  for (int band = 0; band < 11 * 180 / 48; ++band) {
    for (int pass = 0; pass < 2; ++pass) {
      out += esc + "*" + '\x28' + static_cast<char>(columns & 0xff) + static_cast<char>(columns >> 8);
      for (int c = 0; c < columns; ++c) out += (c + band + pass) % 2 ? "\xaa\x55\xaa" : "\x55\xaa\x55";
      out += pass == 0 ? "\r" + esc + "J" + '\x01' : "\r" + esc + "J" + '\x2f';
    }
  }
  return out + "\f";
}

void BM_RenderPngBitImagePage360Dpi(benchmark::State& state) {
  preview::PageModel m = preview::Interpret(BitImagePage360(), {preview::Profile::kEpson24, preview::kFanfold});
  for (auto _ : state) {
    std::string png = preview::RenderPng(m, 0, 360);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderPngBitImagePage360Dpi)->Unit(benchmark::kMillisecond);

void BM_RenderPdfBitImagePage(benchmark::State& state) {
  std::string stream = BitImagePage360();
  preview::PageModel m = preview::Interpret(stream, {preview::Profile::kEpson24, preview::kFanfold});
  for (auto _ : state) {
    std::string pdf = preview::RenderPdf(m);
    benchmark::DoNotOptimize(pdf.data());
    state.counters["bytes"] = static_cast<double>(pdf.size());
    state.counters["input bytes"] = static_cast<double>(stream.size());
  }
}
BENCHMARK(BM_RenderPdfBitImagePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
