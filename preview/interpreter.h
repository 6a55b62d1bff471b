// The printer: a byte stream in, the pages it prints out. No I/O. It never stops on bad input: an unknown
// or malformed command is skipped and leaves a warning, a stream cut inside a command ends there. The
// stream may come in pieces of any size; what it prints does not depend on where they are cut.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/listing.h"
#include "preview/page_model.h"
#include "preview/paper.h"
#include "preview/profile.h"

namespace preview {

struct Options {
  Profile profile = Profile::kEpson9;
  Paper paper = kFanfold;
};

// More pages than this are not kept: the rest of the stream is still read, its page breaks only counted,
// and a warning says so.
inline constexpr size_t kMaxPages = 5000;
// The most marks one page keeps: far above any page a printer prints (80 columns by 66 lines, struck
// twice, is some 10,000 glyphs; a page of 360 dpi bit images a few megabytes). Past them one warning says
// so, and the page keeps what it had.
inline constexpr size_t kMaxPageMarks = 4'000'000;        // glyphs and underlines
inline constexpr size_t kMaxPageImageBytes = 256u << 20;  // bit-image data
// More warnings than this are counted, not kept (the listing of --explain still gives every one).
inline constexpr size_t kKeptWarnings = 1000;

struct Machine;

class Interpreter {
 public:
  // With a listing, every entry is appended to it as its bytes are read, with the warnings it gave.
  explicit Interpreter(const Options& options, Listing* listing = nullptr);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The next piece of the stream. A command cut at the end of the piece waits for the next one.
  void Feed(std::string_view piece);
  // The stream has ended: the model with the pages not taken.
  PageModel Finish();
  // The pages ejected so far and not yet taken, in order; they leave the model (pagesTaken counts them).
  std::vector<Page> TakeFinishedPages();
  // The paper width and dot size, for drawing pages taken before the end.
  const PageModel& Model() const;

 private:
  std::unique_ptr<Machine> m_;
  std::string carry_;  // the bytes of a command not yet whole
};

// The whole stream at once.
PageModel Interpret(std::string_view stream, const Options& options);
// The same, and the stream explained entry by entry into `listing`.
PageModel Interpret(std::string_view stream, const Options& options, Listing& listing);

}  // namespace preview
