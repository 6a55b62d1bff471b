/*
 * Turns the arguments of tarvex-preview into a CommandLine, or into a message for the first
 * mistake met. The parser walks the arguments once, splits off or fetches each option's value, and
 * checks it before storing it, so a returned CommandLine holds only accepted values. An output
 * name is checked here for its ending and its page number pattern, which PageFileName later relies
 * on when it builds the name for one page.
 */
#include "preview/cli.h"

#include <charconv>

#include "preview/render.h"

namespace preview {
namespace {

constexpr std::string_view kUsage =
    "usage: tarvex-preview [--printer epson9|epson24|proprinter] [--paper fanfold|letter|a4|WxH]\n"
    "                      [-o OUT.pdf | -o OUT-%d.png [--dpi N]] [--explain] [FILE]\n"
    "Shows what a dot-matrix printer would print from the bytes in FILE (or standard input).\n"
    "  --printer P  the printer's command set: epson9 (the default), epson24, proprinter\n"
    "  --paper S    fanfold (8.5 x 11 inch continuous form, the default), letter, a4, or WxH in inches\n"
    "  -o OUT.pdf   all pages as one PDF\n"
    "  -o OUT-%d.png  one PNG per page, %d the page number (no %d: a document of one page)\n"
    "  --dpi N      PNG resolution, 10 to 600 pixels per inch (150)\n"
    "  --explain    list every command with its bytes in decimal and what it does\n";

// Only `text` is lower-cased, so `end` must be given in lower case: "OUT.PDF" ends with ".pdf".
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
std::string OutputProblem(std::string_view name, OutputKind kind) {
  size_t percent = name.find('%');
  if (kind == OutputKind::kPdf && percent != std::string_view::npos) return "a PDF name takes no %: " + std::string(name);
  // "OUT-%d.png" passes; "OUT-%02d.png" fails because the two characters from the percent sign are
  // "%0", and a second percent sign anywhere fails too.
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
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    // Only these options consume the following argument, and they do so even if it begins with a
    // dash.
    bool takesValue = arg == "--printer" || arg == "--paper" || arg == "-o" || arg == "--output" || arg == "--dpi";
    size_t equals = arg.find('=');
    // The "=" form is for long options only: "--dpi=300" is split, while "-o=x.pdf" stays whole
    // and ends up as an unknown option.
    if (arg.substr(0, 2) == "--" && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      // Stops options without a value, so "--explain=1" is refused instead of having its value
      // dropped.
      if (arg != "--printer" && arg != "--paper" && arg != "--output" && arg != "--dpi")
        return "unknown option " + std::string(args[i]);
    } else if (takesValue) {
      if (i + 1 >= args.size()) return std::string(arg) + " needs a value";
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
      // The ending alone decides the kind of output. If -o is repeated, the last one sets both
      // name and kind.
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
      // Requiring `end` to reach the end of the value refuses "150x"; an empty value or a number
      // too large for int is reported through `ec`.
      if (ec != std::errc() || end != value.data() + value.size() || dpi < kMinDpi || dpi > kMaxDpi)
        return "--dpi takes a number from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
      cl.dpi = dpi;
    } else if (arg == "--explain") {
      cl.explain = true;
    } else if (arg == "-h" || arg == "--help") {
      // Parsing goes on after --help, so a later mistake still returns its message instead.
      cl.help = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + std::string(arg);
    } else {
      // A separate flag is kept because an empty argument also counts as the one input file.
      if (haveInput) return "one input file only: " + std::string(arg);
      cl.input = std::string(arg);
      haveInput = true;
    }
  }
  // Checked after the loop because the options may come in any order.
  if (!cl.help && cl.output.empty() && !cl.explain) return "nothing to do: give -o OUT.pdf, -o OUT-%d.png or --explain";
  return cl;
}

// Pages are not padded: "OUT-%d.png" with page 12 gives "OUT-12.png". Only the first "%d" is
// replaced.
std::string PageFileName(std::string_view pattern, size_t page) {
  size_t at = pattern.find("%d");
  if (at == std::string_view::npos) return std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::to_string(page) + std::string(pattern.substr(at + 2));
}

}  // namespace preview
