/*
 * Turns the program's arguments into a CommandLine, or into the text of the first mistake found.
 * One pass over the arguments splits each option from its value, checks the value and stores it.
 * Rules between options are checked after that pass, so the order in which options are given does
 * not matter to them. Output names are checked here for their page number pattern, which
 * PageFileName later fills in for each page.
 */
#include "preview/cli.h"

#include <charconv>
#include <cmath>

#include "preview/render.h"

namespace preview {
namespace {

constexpr std::string_view kUsage =
    "usage: tarvex-preview [--printer epson9|epson24|proprinter] [--paper fanfold|letter|a4|WxH]\n"
    "                      [-o OUT.pdf | -o OUT-%d.png [--dpi N]] [--explain] [FILE]\n"
    "       tarvex-preview [--printer P] [--paper S] --jobs DIR [--idle SECONDS] [--png [--dpi N]]\n"
    "                      [FILE | --follow FILE [--from-start]]\n"
    "Shows what a dot-matrix printer would print from the bytes in FILE (or standard input).\n"
    "  --printer P  the printer's command set: epson9 (the default), epson24, proprinter\n"
    "  --paper S    fanfold (8.5 x 11 inch continuous form, the default), letter, a4, or WxH in inches\n"
    "  -o OUT.pdf   all pages as one PDF\n"
    "  -o OUT-%d.png  one PNG per page, %d the page number (no %d: a document of one page)\n"
    "  --dpi N      PNG resolution, 10 to 600 pixels per inch (150)\n"
    "  --explain    list every command with its bytes in decimal and what it does\n"
    "  --jobs DIR   a virtual printer: read until the input ends or SIGINT/SIGTERM, and write each job\n"
    "               (the bytes between idle gaps) as DIR/YYYYMMDD-HHMMSS-N.pdf; FILE may be a FIFO\n"
    "  --idle S     the seconds without a byte that end a job, 0.05 to 86400 (3)\n"
    "  --png        jobs as PNG pages, DIR/YYYYMMDD-HHMMSS-N-PAGE.png\n"
    "  --follow FILE  read FILE as another program appends to it, from its end\n"
    "  --from-start   follow FILE from its start\n";

// Letters of `text` are lowered before comparing but those of `end` are not, so `end` must be
// given in lower case: "OUT.PDF" ends with ".pdf".
bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// What is wrong with an output name, or empty.
constexpr double kMinIdle = 0.05;
constexpr double kMaxIdle = 86400;

// Returns what is wrong with an output name, or an empty string when it will do.
std::string OutputProblem(std::string_view name, OutputKind kind) {
  size_t percent = name.find('%');
  if (kind == OutputKind::kPdf && percent != std::string_view::npos) return "a PDF name takes no %: " + std::string(name);
  // The two characters at the first % must be exactly "%d", which refuses "p%03d.png", and no
  // second % may follow, which refuses "%d-%d.png". PageFileName can then replace one plain "%d"
  // and nothing else.
  if (percent != std::string_view::npos &&
      (name.substr(percent, 2) != "%d" || name.find('%', percent + 1) != std::string_view::npos))
    return "a PNG name takes one %d for the page number: " + std::string(name);
  return {};
}

}  // namespace

std::string_view UsageText() { return kUsage; }

std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine cl;
  bool haveInput = false;
  bool idleGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    // The options that take the next argument as their value; the list for the --name=value form
    // below lacks only -o, which has no such form.
    bool takesValue = arg == "--printer" || arg == "--paper" || arg == "-o" || arg == "--output" || arg == "--dpi" ||
                      arg == "--jobs" || arg == "--idle" || arg == "--follow";
    size_t equals = arg.find('=');
    // Split at the first equals sign, so later ones stay in the value: "--jobs=a=b" names the
    // directory "a=b". The value may be empty here, which is why --jobs and --follow test for that
    // themselves.
    if (arg.substr(0, 2) == "--" && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      // An option without a value, such as --png, is refused when written as "--png=1".
      if (arg != "--printer" && arg != "--paper" && arg != "--output" && arg != "--dpi" && arg != "--jobs" &&
          arg != "--idle" && arg != "--follow")
        return "unknown option " + std::string(args[i]);
    } else if (takesValue) {
      if (i + 1 >= args.size()) return std::string(arg) + " needs a value";
      // Stepping over the value keeps the loop from reading it as an argument of its own. It is
      // taken whatever it looks like: "--jobs --png" names a directory "--png".
      value = args[++i];
    }
    if (arg == "--printer") {
      std::optional<Profile> p = ProfileByName(value);
      if (!p) return "unknown printer " + std::string(value) + " (epson9, epson24 or proprinter)";
      cl.options.profile = *p;
    } else if (arg == "--paper") {
      std::optional<Paper> p = PaperByName(value);
      if (!p) return "unknown paper " + std::string(value) + " (fanfold, letter, a4, or WxH in inches from 1 to 22)";
      cl.options.paper = *p;
    } else if (arg == "-o" || arg == "--output") {
      // The suffix alone chooses the format. When -o is repeated, the last one replaces both the
      // kind and the name.
      if (EndsWith(value, ".pdf")) {
        cl.kind = OutputKind::kPdf;
      } else if (EndsWith(value, ".png")) {
        cl.kind = OutputKind::kPng;
      } else {
        return "the output must end in .pdf or .png: " + std::string(value);
      }
      std::string problem = OutputProblem(value, cl.kind);
      if (!problem.empty()) return problem;
      cl.output = std::string(value);
    } else if (arg == "--dpi") {
      int dpi = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
      // The number must fill the whole value, so "150x" is refused even though from_chars reads
      // 150 from it. An empty value fails as well.
      if (ec != std::errc() || end != value.data() + value.size() || dpi < kMinDpi || dpi > kMaxDpi)
        return "--dpi takes a number from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
      cl.dpi = dpi;
    } else if (arg == "--jobs") {
      if (value.empty()) return std::string("--jobs needs a directory");
      cl.jobs = std::string(value);
    } else if (arg == "--idle") {
      double idle = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), idle);
      // Written as a negated range so that "nan", which from_chars accepts, is refused too: both
      // comparisons are false for it.
      if (ec != std::errc() || end != value.data() + value.size() || !(idle >= kMinIdle && idle <= kMaxIdle))
        return "--idle takes seconds from 0.05 to 86400: " + std::string(value);
      cl.idle = idle;
      idleGiven = true;
    } else if (arg == "--png") {
      cl.jobsPng = true;
    } else if (arg == "--follow") {
      if (value.empty()) return std::string("--follow needs a file");
      cl.follow = std::string(value);
    } else if (arg == "--from-start") {
      cl.fromStart = true;
    } else if (arg == "--explain") {
      cl.explain = true;
    } else if (arg == "-h" || arg == "--help") {
      // Parsing goes on after --help, so a mistake elsewhere on the command line is still reported
      // in place of the help.
      cl.help = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and falls through to the input name, where it means
      // standard input.
      return "unknown option " + std::string(arg);
    } else {
      // A flag rather than a test for an empty name, so that an empty argument also counts as the
      // one input.
      if (haveInput) return "one input file only: " + std::string(arg);
      cl.input = std::string(arg);
      haveInput = true;
    }
  }
  if (!cl.jobs.empty()) {
    if (!cl.output.empty() || cl.explain) return std::string("--jobs names its own files: no -o or --explain with it");
    // Both would name the source of the bytes, and only one can be read.
    if (haveInput && !cl.follow.empty()) return std::string("--follow names the input: no FILE with it");
  } else if (idleGiven || cl.jobsPng || !cl.follow.empty()) {
    // Reached without --jobs, where these options would have nothing to act on. The default of
    // `idle` is a valid number, so idleGiven is what tells that the option was used.
    return std::string("--idle, --png and --follow go with --jobs DIR");
  }
  if (cl.fromStart && cl.follow.empty()) return std::string("--from-start goes with --follow FILE");
  // Asking for help is excused from naming a task, but not from the checks above.
  if (!cl.help && cl.output.empty() && !cl.explain && cl.jobs.empty()) return "nothing to do: give -o OUT.pdf, -o OUT-%d.png, --explain or --jobs DIR";
  return cl;
}

// The number is written without padding: "out-%d.png" with page 12 gives "out-12.png".
std::string PageFileName(std::string_view pattern, size_t page) {
  size_t at = pattern.find("%d");
  if (at == std::string_view::npos) return std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::to_string(page) + std::string(pattern.substr(at + 2));
}

}  // namespace preview
