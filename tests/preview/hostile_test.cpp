// Streams made to cost: each runs in a child process against a time and a memory budget far below what
// an unbounded preview would take, and says what it must still give.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "preview/interpreter.h"
#include "preview/render.h"
#include "tests/preview/stream.h"

namespace preview_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Cost {
  double seconds = 0;
  long megabytes = 0;  // how far the child's resident size grew at its peak
  int status = -1;     // 0 when the case held
};

// The peak resident size of this process, in kilobytes, since the peak was last reset.
long PeakKilobytes() {
  long peak = -1;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
    std::fclose(status);
  }
  return peak;
}

// Runs `fn` in a child (under a 1 GiB address-space limit where no sanitizer needs more); `fn` returns
// whether what it got was right. The peak is the child's own: it is reset when the child starts.
Cost Measure(const std::function<bool()>& fn) {
  std::fflush(stdout);  // or the child writes it again
  int report[2];
  if (pipe(report) != 0) return {};
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (!kSanitized) {
      rlimit limit{size_t{1} << 30, size_t{1} << 30};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);  // resets the peak to what is resident now
      std::fclose(clear);
    }
    long before = PeakKilobytes();
    bool ok = false;
    try {
      ok = fn();
    } catch (...) {
    }
    long grown = PeakKilobytes() - before;
    if (write(report[1], &grown, sizeof grown) != sizeof grown) ok = false;
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  close(report[1]);
  Cost cost;
  long grown = 0;
  bool reported = pid > 0 && read(report[0], &grown, sizeof grown) == sizeof grown;
  close(report[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return cost;
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.megabytes = reported ? grown / 1024 : 1 << 20;
  cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return cost;
}

// The stream fed in pieces of 64 KiB, as the program reads it.
preview::PageModel InPieces(preview::Profile profile, const std::string& stream) {
  preview::Interpreter interpreter({profile, preview::kFanfold});
  for (size_t at = 0; at < stream.size(); at += 65536) interpreter.Feed(std::string_view(stream).substr(at, 65536));
  return interpreter.Finish();
}

struct Hostile {
  const char* name;
  std::function<bool()> run;
  double seconds;
  long megabytes;
};

TEST(Hostile, StreamsCostBoundedTimeAndMemory) {
  const Hostile cases[] = {
      // Pages of 1/216 inch, 255 lines of 255/216 inch a command: 65,025 page breaks each.
      {"tiny pages past the page cap",
       [] {
         std::string stream = E("3", {1}) + E("C", {1}) + E("3", {255});
         while (stream.size() < (1 << 20)) stream += E("f", {1, 255});
         preview::PageModel m = InPieces(kE9, stream);
         return m.pages.size() == preview::kMaxPages && m.pagesNotKept > 1'000'000'000u && m.warningCount == 1;
       },
       5, 200},
      // Text past the page cap is counted, not kept.
      {"text past the page cap",
       [] {
         std::string stream = Times(static_cast<int>(preview::kMaxPages), "\f") + std::string(16 << 20, 'A');
         preview::PageModel m = InPieces(kE9, stream);
         return m.pages.size() == preview::kMaxPages && m.warningCount == 1;
       },
       10, 100},
      // Overstrikes without end on one page: it keeps its first marks.
      {"one page struck over and over",
       [] {
         preview::PageModel m = InPieces(kE9, Times(8 << 20, "A\r"));
         return m.pages.size() == 1 && m.pages[0].glyphs.size() == preview::kMaxPageMarks && m.warningCount == 1;
       },
       30, 200},
      // 16 MiB of a control code without a function: one warning a byte, the first of them kept.
      {"a warning for every byte",
       [] {
         preview::PageModel m = InPieces(kE9, std::string(16 << 20, '\x01'));
         return m.warnings.size() == preview::kKeptWarnings && m.warningCount == (16u << 20) &&
                m.warnings.back().offset == preview::kKeptWarnings - 1;
       },
       30, 300},
      // 1 MiB of dense 360 dpi bit images that do not compress: the PDF stays within a few times the dots.
      {"dense bit images to PDF",
       [] {
         std::string stream = E("3", {24});
         uint32_t noise = 12345;
         while (stream.size() < (1 << 20)) {
           stream += E("*", {40, 0x40, 0x0b});  // 2880 columns, 8 inches
           for (int i = 0; i < 3 * 2880; ++i) {
             noise = noise * 1103515245u + 12345u;
             stream.push_back(static_cast<char>(noise >> 24));
           }
           stream += "\r\n";
         }
         preview::PageModel m = InPieces(kE24, stream);
         std::string pdf = preview::RenderPdf(m);
         std::printf("  (PDF %zu bytes from %zu)\n", pdf.size(), stream.size());
         return m.warningCount == 0 && pdf.size() < 3 * stream.size();
       },
       10, 300},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    Cost cost = Measure(c.run);
    EXPECT_EQ(cost.status, 0);
    EXPECT_LT(cost.seconds, c.seconds);
    EXPECT_LT(cost.megabytes, c.megabytes);
    std::printf("  %-32s %6.2f s %6ld MB\n", c.name, cost.seconds, cost.megabytes);
  }
}

}  // namespace
}  // namespace preview_test
