// Terminal bytes per typed key: the real tarvex program runs headless through a scripted edit, every frame
// it shows is kept, and the timed loop feeds the frames to the terminal renderer. The counters are the bytes
// a terminal receives for one key (bytes_per_key, the mean over the counted keys; max_key_bytes, the most for
// one); the time is the renderer's alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/terminal.h"
#include "console/pure/screen.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace {

using tarvex_test::Harness;

constexpr int kLines = 1000;
constexpr int kAtLine = 500;
constexpr int kAtRow = 13;

// Prose-like lines of 54 to 76 characters, the same every run.
std::string ProseLine(uint32_t& seed) {
  static constexpr std::string_view kWords[] = {"the",   "of",     "and",  "letter", "with", "some",  "ordinary",
                                                "words", "in",     "it",   "quick",  "brown", "fox",  "jumps",
                                                "over",  "a",      "lazy", "dog",    "while", "paper", "ribbon"};
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  const size_t width = 54 + next(23);
  std::string line;
  for (;;) {
    std::string_view w = kWords[next(std::size(kWords))];
    if (line.size() + 1 + w.size() > width) break;
    if (!line.empty()) line += ' ';
    line += w;
  }
  return line;
}

// The typed text: words and blanks, as a person types.
std::string TypedText(size_t length) {
  std::string text;
  while (text.size() < length) text += "ribbon paper quick ";
  text.resize(length);
  return text;
}

// One step of a script: keys by name (HeadlessConsole::Keys) or text typed as it stands; only counted
// steps add to the figures, the others only bring the cursor where the next counted key is typed.
struct Step {
  std::string keys;
  bool text;
  bool counted;
};

// Each frame carries the rows its screen marked since the frame before, as the terminal backend sees them.
struct Recording {
  std::vector<console::Screen> frames;  // frames[0]: the working screen before the first step
  std::vector<bool> counted;            // whether the step that led to frames[i] counts
};

// Runs tarvex headless with `config`, a 1,000-line document, the cursor at the start of line 500 on row 13,
// and records the screen after every key of `steps`. With `shortLine` line 500 has 40 characters, so that
// what is typed at its end stays on it.
Recording Record(std::string_view config, bool shortLine, const std::vector<Step>& steps) {
  Harness h(config);
  console::Screen last;
  uint32_t marked = console::Screen::kAllRows;
  h.con.onShow = [&](const console::Screen& s) {
    last = s;
    marked |= s.ChangedRows();
    h.con.screen().ClearChangedRows();
  };
  auto keep = [&](Recording& rec, bool counted) {
    rec.frames.push_back(last);
    rec.frames.back().ClearChangedRows();
    rec.frames.back().MarkRows(marked);
    marked = 0;
    rec.counted.push_back(counted);
  };
  h.Start();
  uint32_t seed = 1987;
  for (int n = 1; n <= kLines; ++n) h.doc.lines[static_cast<size_t>(n)] = ProseLine(seed);
  h.doc.lineCount = kLines;
  if (shortLine) h.doc.lines[kAtLine].resize(40, '.');
  h.cursor.currentLine = kAtLine;
  h.cursor.cursorRow = kAtRow;
  tarvex::RefreshLine(h.p, tarvex::Repaint::Window);
  h.Run("");
  Recording rec;
  keep(rec, false);
  for (const Step& step : steps) {
    if (step.text) {
      for (char c : step.keys) {
        h.Type(std::string_view(&c, 1));
        keep(rec, step.counted);
      }
    } else {
      size_t pos = 0;
      while (pos < step.keys.size()) {
        size_t end = step.keys.find(' ', pos);
        if (end == std::string::npos) end = step.keys.size();
        h.Run(std::string_view(step.keys).substr(pos, end - pos));
        keep(rec, step.counted);
        pos = end + 1;
      }
    }
  }
  return rec;
}

void RenderFrames(benchmark::State& state, const Recording& rec, console::RenderOptions options, int cols) {
  int64_t counted = 0;
  int64_t bytes = 0;
  size_t maxKey = 0;
  for (bool c : rec.counted) counted += c ? 1 : 0;
  for (auto _ : state) {
    console::Renderer renderer(options);
    renderer.SetTerminalColumns(cols);
    renderer.Frame(rec.frames[0]);
    bytes = 0;
    maxKey = 0;
    for (size_t i = 1; i < rec.frames.size(); ++i) {
      const std::string& out = renderer.Frame(rec.frames[i]);
      if (!rec.counted[i]) continue;
      bytes += static_cast<int64_t>(out.size());
      maxKey = std::max(maxKey, out.size());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(std::max<int64_t>(counted, 1));
  state.counters["max_key_bytes"] = static_cast<double>(maxKey);
  state.counters["keys"] = static_cast<double>(counted);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rec.frames.size() - 1));
}

constexpr std::string_view kInsert = "SMODE= 3\r\nFSIZE= 4000\r\nINSRT= 1\r\n";
constexpr std::string_view kOvertype = "SMODE= 3\r\nFSIZE= 4000\r\n";
constexpr std::string_view kWideMargin = "SMODE= 3\r\nFSIZE= 4000\r\nINSRT= 1\r\nRITMG= 250\r\n";

std::vector<Step> TypeAtStart(size_t count) { return {{TypedText(count), true, true}}; }
std::vector<Step> TypeAtEnd(size_t count) { return {{"End", false, false}, {TypedText(count), true, true}}; }

// Enter in the middle of a line, once on each of several lines: the lines below move down a row.
std::vector<Step> EnterInTheMiddle() {
  std::vector<Step> steps;
  for (int i = 0; i < 8; ++i) {
    steps.push_back({"Down Home Right Right Right Right Right Right Right Right Right Right Right Right Right "
                     "Right Right Right Right Right Right Right",
                     false, false});
    steps.push_back({"Enter", false, true});
  }
  return steps;
}

// The cursor on the window's last row, then down line by line: the window scrolls by one row each time.
std::vector<Step> ScrollByOneRow() {
  return {{"Down Down Down Down Down Down Down Down Down", false, false},
          {"Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down", false, true}};
}

// Backspace at the start of a line joins it to the line above: the lines below move up a row.
std::vector<Step> JoinLines() {
  std::vector<Step> steps;
  for (int i = 0; i < 8; ++i) {
    steps.push_back({"Down Down Home", false, false});
    steps.push_back({"Bksp", false, true});
  }
  return steps;
}

// A character deleted inside a line: the rest of the line moves left.
std::vector<Step> DeleteInside() {
  std::string keys = "Del";
  for (int i = 1; i < 30; ++i) keys += " Del";
  return {{"Right Right Right Right Right", false, false}, {keys, false, true}};
}

struct Scenario {
  const char* name;
  std::string_view config;
  bool shortLine;
  std::vector<Step> (*steps)();
};

const Scenario kScenarios[] = {
    {"insert_line_start", kInsert, true, [] { return TypeAtStart(20); }},
    {"insert_line_end", kInsert, true, [] { return TypeAtEnd(20); }},
    {"overtype_line_start", kOvertype, true, [] { return TypeAtStart(20); }},
    {"overtype_line_end", kOvertype, true, [] { return TypeAtEnd(20); }},
    // As the peer comparison types: 200 characters at the start of a line, the words wrapping at column 78.
    {"insert_word_wrap_200", kInsert, false, [] { return TypeAtStart(200); }},
    // The same with the right margin at 250: the line grows and the view moves sideways by 50 columns.
    {"insert_sideways_scroll_200", kWideMargin, false, [] { return TypeAtStart(200); }},
    {"enter_in_the_middle", kInsert, false, EnterInTheMiddle},
    {"scroll_by_one_row", kInsert, false, ScrollByOneRow},
    {"backspace_joins_lines", kInsert, false, JoinLines},
    {"delete_inside_line", kInsert, false, DeleteInside},
};

// The terminals: xterm and the Linux VT (back-colour erase), GNU screen and tmux (none), and a wide xterm.
struct TerminalKind {
  const char* name;
  console::RenderOptions options;
  int cols;
};
const TerminalKind kTerminals[] = {
    {"xterm", {false, false, true}, 80},
    {"linux", {true, true, true}, 80},
    {"screen", {false, false, false}, 80},
    {"xterm_132", {false, false, true}, 132},
};

void RegisterAll() {
  for (const Scenario& s : kScenarios) {
    for (const TerminalKind& t : kTerminals) {
      const std::string name = std::string("BM_Render/") + s.name + "/" + t.name;
      benchmark::RegisterBenchmark(name.c_str(), [&s, &t](benchmark::State& state) {
        const Recording rec = Record(s.config, s.shortLine, s.steps());
        RenderFrames(state, rec, t.options, t.cols);
      })->Unit(benchmark::kMicrosecond);
    }
  }
}

// A frame of a screen that did not change: what finding that out costs (each row compared with what the
// terminal shows).
void BM_RenderUnchangedScreen(benchmark::State& state) {
  const Recording rec = Record(kInsert, false, {});
  console::Renderer renderer;
  renderer.Frame(rec.frames[0]);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Frame(rec.frames[0]));
}
BENCHMARK(BM_RenderUnchangedScreen);

// Registered at start-up: the benchmarks are made from the table above.
const bool kRegistered = (RegisterAll(), true);

}  // namespace
