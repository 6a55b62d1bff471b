// The soak: millions of random keys through tarvex, headless, start after start of the program, each with a
// configuration near its limits and a document near its capacity. Stops at the first fault with the seed and
// a replay file; `--replay FILE` runs that one start again.
//
//   soak [--keys N] [--seed S] [--first-start F] [--fault-dir DIR] [--hang-seconds H] [--keep-going]
//   soak --replay FILE [--shrink SMALLER_FILE]
//
// --first-start begins at start F with the plan it has in a soak from start 0 (the plans before it are drawn
// and not run), so that a start reported by a long soak can be reached at once. --keep-going reports a broken
// invariant, keeps its replay file and goes on with the next start (a crash or a hang still ends the soak).
// --shrink, when the replayed start ends in a fault of any kind (a broken invariant, an uncaught exception, a
// crash, a sanitizer error, a hang), writes a replay file with as few of its keys and of its files' lines as
// still end in a fault of that kind, and prints it; each run is a child process.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "tests/soak/fault_report.h"
#include "tests/soak/session_plan.h"
#include "tests/soak/session_run.h"
#include "tests/soak/shrink.h"
#include "tests/soak/trial.h"

namespace {

using tarvex_soak::ReportFault;

struct Options {
  long keys = 100000;
  unsigned seed = 1;
  int firstStart = 0;
  std::string faultDir = ".";
  std::string replay;
  std::string shrinkTo;
  int hangSeconds = 60;
  int maxKeysPerStart = 40000;
  bool keepGoing = false;
};

constexpr std::string_view kUsage =
    "usage: soak [--keys N] [--seed S] [--first-start F] [--fault-dir DIR] [--hang-seconds H] [--keep-going]\n"
    "       soak --replay FILE [--shrink SMALLER_FILE]\n";

template <typename Number>
bool ReadNumber(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--keep-going") {
      options.keepGoing = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    bool ok = true;
    if (option == "--keys") {
      ok = ReadNumber(value, options.keys) && options.keys > 0;
    } else if (option == "--seed") {
      ok = ReadNumber(value, options.seed);
    } else if (option == "--first-start") {
      ok = ReadNumber(value, options.firstStart) && options.firstStart >= 0;
    } else if (option == "--hang-seconds") {
      ok = ReadNumber(value, options.hangSeconds) && options.hangSeconds > 0;
    } else if (option == "--fault-dir") {
      options.faultDir = value;
    } else if (option == "--replay") {
      options.replay = value;
    } else if (option == "--shrink") {
      options.shrinkTo = value;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

std::string ThisProgram(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

// A directory of the soak's own; the program's directories are made inside it (TMPDIR), so that nothing it
// writes lands anywhere else.
std::string MakeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("soak: mkdtemp");
    std::exit(2);
  }
  setenv("TMPDIR", pattern.c_str(), 1);
  return pattern;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ReportFault("cannot write " + path);
}

// After a start, the soak's directory holds the replay file and nothing else: the program's directory is gone
// and nothing was written beside it.
void CheckNothingLeftBehind(const std::string& root, const std::string& replayFile) {
  for (const auto& entry : std::filesystem::directory_iterator(root))
    if (entry.path() != replayFile)
      ReportFault("left behind outside the program's directory: " + entry.path().string());
}

// The fault, with the keys that led to it. `keysRead` counts the key that answers the banner.
std::string Broken(const tarvex_soak::SessionPlan& plan, const std::string& fault, int keysRead) {
  // The first key read answers the banner; the plan's keys follow it.
  const int read = std::min(keysRead - 1, static_cast<int>(plan.keys.size()));
  if (read <= 0) return fault + " at the start, before the first key";
  std::string recent;
  for (int i = std::max(0, read - 30); i < read; ++i) (recent += plan.keys[static_cast<size_t>(i)]) += ' ';
  return fault + " after key " + std::to_string(read) + " of the start; the keys before it: " + recent;
}

std::string Broken(const tarvex_soak::SessionPlan& plan, const tarvex_soak::SessionResult& result) {
  return Broken(plan, result.broken, result.brokenAfter);
}

// A run of `plan` in a child process, whatever it ends in.
tarvex_soak::TrialOutcome Trial(const tarvex_soak::SessionPlan& plan, int hangSeconds) {
  return tarvex_soak::RunInChild(
      [&plan] {
        const tarvex_soak::SessionResult result = tarvex_soak::RunSession(plan);
        return tarvex_soak::TrialOutcome{result.broken, result.brokenAfter};
      },
      hangSeconds);
}

// The replayed start, run as a trial so that a fault of any kind can be shrunk: the smaller plan is written
// to `options.shrinkTo` and shown.
int ShrinkReplay(const Options& options, const tarvex_soak::SessionPlan& plan) {
  const tarvex_soak::PlanTrial run = [&options](const tarvex_soak::SessionPlan& p) {
    return Trial(p, options.hangSeconds);
  };
  const tarvex_soak::TrialOutcome first = run(plan);
  if (first.fault.empty()) {
    std::printf("soak: no fault; nothing to shrink\n");
    return 0;
  }
  std::printf("soak: %s\n", Broken(plan, first.fault, first.keysRead).c_str());
  std::fflush(stdout);
  const tarvex_soak::SessionPlan smaller = tarvex_soak::Shrink(plan, first, run);
  const tarvex_soak::TrialOutcome again = run(smaller);
  WriteFile(options.shrinkTo, tarvex_soak::ReplayText(smaller));
  std::printf("soak: %s\nsoak: written to %s:\n%s", Broken(smaller, again.fault, again.keysRead).c_str(),
              options.shrinkTo.c_str(), tarvex_soak::Describe(smaller).c_str());
  return 1;
}

int Replay(const Options& options, const std::string& root) {
  std::ifstream in(options.replay, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tarvex_soak::SessionPlan plan;
  std::string error = in.bad() || !in.is_open() ? "cannot read it" : "";
  if (!error.empty() || !tarvex_soak::ParseReplay(text, plan, error)) {
    std::fprintf(stderr, "soak: %s: %s\n", options.replay.c_str(), error.c_str());
    std::filesystem::remove_all(root);
    return 2;
  }
  std::printf("soak: replaying seed %u, start %d: %zu keys\n", plan.seed, plan.start, plan.keys.size());
  std::fflush(stdout);
  // The file given is the one to point to again.
  tarvex_soak::SetFaultContext(plan.seed, plan.start, std::filesystem::absolute(options.replay).string(), "");
  if (!options.shrinkTo.empty()) {
    const int status = ShrinkReplay(options, plan);
    std::filesystem::remove_all(root);
    return status;
  }
  const tarvex_soak::SessionResult result = tarvex_soak::RunSession(plan);
  if (!result.broken.empty()) ReportFault(Broken(plan, result));
  std::printf("soak: no fault; %d keys read, %s\n", result.keysRead,
              result.quit ? "ended by the Quit dialogue" : "the keys ran out");
  std::filesystem::remove_all(root);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  const std::string faultDir = std::filesystem::absolute(options.faultDir).string();
  std::error_code ec;
  if (std::filesystem::create_directories(faultDir, ec); ec) {
    std::fprintf(stderr, "soak: cannot make %s: %s\n", faultDir.c_str(), ec.message().c_str());
    return 2;
  }
  const std::string root = MakeTemporaryRoot();
  tarvex_soak::InstallFaultHandlers(ThisProgram(argv[0]), root, options.hangSeconds);
  if (!options.replay.empty()) return Replay(options, root);

  const std::string replayFile = root + "/start.keys";
  std::mt19937 lengths(options.seed);
  long keys = 0, turns = 0;
  int starts = 0, quits = 0, faults = 0;
  long nextReport = 1000000;
  const auto began = std::chrono::steady_clock::now();
  const auto seconds = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  std::printf("soak: %ld keys, seed %u\n", options.keys, options.seed);
  std::fflush(stdout);
  const auto drawLength = [&lengths, &options] { return 2000 + lengths() % (options.maxKeysPerStart - 2000); };
  for (int skipped = 0; skipped < options.firstStart; ++skipped) drawLength();
  for (int start = options.firstStart; keys < options.keys; ++start) {
    const long planned = std::min<long>(options.keys - keys, drawLength());
    const tarvex_soak::SessionPlan plan = tarvex_soak::DrawPlan(options.seed, start, static_cast<int>(planned));
    WriteFile(replayFile, tarvex_soak::ReplayText(plan));
    tarvex_soak::SetFaultContext(options.seed, start, replayFile,
                                 faultDir + "/soak-fault-seed" + std::to_string(options.seed) + "-start" +
                                     std::to_string(start) + ".keys");
    const tarvex_soak::SessionResult result = tarvex_soak::RunSession(plan);
    if (!result.broken.empty()) {
      if (!options.keepGoing) ReportFault(Broken(plan, result));
      tarvex_soak::ReportFaultAndGoOn(Broken(plan, result));
      ++faults;
    }
    CheckNothingLeftBehind(root, replayFile);
    // At least one key, so that the soak ends even if the program were to quit at once every time.
    keys += std::max(1, result.keysRead - 1);
    turns += result.turns;
    ++starts;
    quits += result.quit ? 1 : 0;
    if (keys >= nextReport) {
      std::printf("soak: %ld keys, %.0f keys/s\n", keys, static_cast<double>(keys) / seconds());
      std::fflush(stdout);
      nextReport += 1000000;
    }
  }
  const double elapsed = seconds();
  std::printf("soak: %ld keys in %.1f s: %.0f keys/s; %d starts of the program, %d ended by the Quit dialogue; "
              "%.0f%% of the keys were read inside menus, dialogues and boxes; seed %u, %d faults\n",
              keys, elapsed, static_cast<double>(keys) / elapsed, starts, quits,
              100.0 * static_cast<double>(keys - turns) / static_cast<double>(keys), options.seed, faults);
  std::filesystem::remove_all(root);
  return faults == 0 ? 0 : 1;
}
