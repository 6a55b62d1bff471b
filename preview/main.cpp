// tarvex-preview: the pages a dot-matrix printer would print from a byte stream, as PDF or PNG, or the
// stream explained command by command.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/visible_bytes.h"
#include "preview/cli.h"
#include "preview/explain.h"
#include "preview/input.h"
#include "preview/jobs.h"
#include "preview/page_output.h"
#include "preview/render.h"
#include "version.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr size_t kWarningsShown = 20;

constexpr std::string_view kVersion = "tarvex-preview " TARVEX_VERSION "\n";
// After the usage of the options, in the answer to --help.
constexpr std::string_view kHelpMore =
    "  FILE         the printer bytes, as tarvex sends them (none or -: standard input)\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "Exit status: 0 done, 1 input unreadable or output not written, 2 a bad option.\n"
    "Environment: nothing of its own; the fonts are found through fontconfig.\n"
    "The manual: man tarvex-preview (in the source tree: man -l man/tarvex-preview.1).\n";

int Fail(const std::string& message, int status = kFailure) {
  std::cerr << "tarvex-preview: " << console::VisibleBytes(message) << "\n";  // it may name a file or an option
  return status;
}

void ReportWarnings(const preview::PageModel& model) {
  for (size_t i = 0; i < model.warnings.size() && i < kWarningsShown; ++i)
    std::cerr << "tarvex-preview: warning at offset " << model.warnings[i].offset << ": " << model.warnings[i].text
              << "\n";
  if (model.warningCount > kWarningsShown)
    std::cerr << "tarvex-preview: " << model.warningCount - kWarningsShown
              << " more warnings; --explain lists them all\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << kVersion << std::flush;
    return std::cout ? 0 : kFailure;
  }
  auto parsed = preview::ParseCommandLine(args);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    std::cerr << "tarvex-preview: " << console::VisibleBytes(*message) << "\n" << preview::UsageText();
    return kUsageError;
  }
  const preview::CommandLine& cl = std::get<preview::CommandLine>(parsed);
  if (cl.help) {
    std::cout << preview::UsageText() << kHelpMore << std::flush;
    return std::cout ? 0 : kFailure;
  }

  if (!cl.jobs.empty()) return preview::RunJobs(cl);

  // The stream is read in pieces; the listing is written as they are read.
  preview::Listing listing;
  preview::Interpreter interpreter(cl.options, cl.explain ? &listing : nullptr);
  size_t bytes = 0;
  bool headed = false;
  auto list = [&] {
    if (!cl.explain) return;
    if (!headed) std::cout << preview::ListingHeader(preview::Traits(cl.options.profile));
    headed = true;
    std::cout << preview::FormatEntries(listing);
    listing.clear();
  };
  // Pages are drawn and written as the printer ejects them; a signal that ends the program takes the
  // temporary files with it.
  preview::RemoveTemporariesOnSignals();
  preview::PageOutput output(cl.kind, cl.output, interpreter.Model().width, cl.dpi);
  bool drawing = !cl.output.empty();
  std::string error;
  std::string read = preview::ReadPieces(cl.input, preview::kMaxInput, preview::kMaxInputText,
                                         [&](std::string_view piece) {
                                           bytes += piece.size();
                                           interpreter.Feed(piece);
                                           list();
                                           std::vector<preview::Page> done = interpreter.TakeFinishedPages();
                                           if (drawing) error = output.Add(std::move(done));
                                           return error.empty();
                                         });
  if (read.empty() && error.empty()) {
    preview::PageModel model = interpreter.Finish();
    list();
    if (cl.explain) std::cout << preview::ListingSummary(bytes, model) << std::flush;
    if (!cl.output.empty() && !cl.explain) ReportWarnings(model);
    if (!cl.output.empty()) error = output.Finish(std::move(model.pages));
  }
  output.Abandon();  // after a failure; what was committed stays
  if (!cl.output.empty()) preview::ReleaseFontCaches();
  if (!read.empty()) return Fail(read);
  if (!error.empty()) return Fail(error);
  return 0;
}
