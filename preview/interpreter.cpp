// The stream, byte by byte: runs of text, control codes and escape commands.
#include "preview/interpreter.h"

#include <algorithm>
#include <string>

#include "preview/command_table.h"
#include "preview/machine.h"

namespace preview {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kFs = 28;

// The byte that begins a command, the commands it begins, and how the command is written.
struct Prefix {
  const char* name;
  int byte;
  const CommandSet& commands;
};

Prefix EscPrefix(const Machine& m) {
  return {"ESC", kEsc, m.profile.profile == Profile::kProprinter ? ProprinterCommands() : EscpCommands()};
}

// FS begins a command only on the 24-pin profile; elsewhere it is a control code.
bool TakesFs(const Machine& m) { return m.profile.profile == Profile::kEpson24; }

std::string NameIn(const Prefix& prefix, uint8_t code) {
  return prefix.byte == kEsc ? CommandName(code) : prefix.name + CommandName(code).substr(3);
}

// The Proprinter counts as a 9-pin printer here; its own table is chosen by Commands.
Pins PinsOf(const Machine& m) { return m.profile.profile == Profile::kEpson24 ? Pins::kTwentyFour : Pins::kNine; }

// A run of text shorter than this that reaches the end of a piece waits for the next piece, so that the
// listing does not split it.
constexpr size_t kHeldText = 4096;
// What a step returns when the piece ends before its command does.
constexpr size_t kWait = static_cast<size_t>(-1);

// `entry.offset` is within the bytes being read; the listing takes it in the stream.
void Enter(Machine& m, ListingEntry entry) {
  if (!m.listing) return;
  entry.bytes = std::string(m.in.substr(entry.offset, entry.shown));
  entry.offset += m.base;
  entry.meaning = std::move(m.meaning);
  m.meaning.clear();
  entry.warnings = std::move(m.entryWarnings);
  m.entryWarnings.clear();
  m.listing->push_back(std::move(entry));
}

ListingEntry CommandEntry(size_t offset, size_t length, size_t shown, std::string name) {
  ListingEntry entry;
  entry.offset = offset;
  entry.length = length;
  entry.shown = shown;
  entry.name = std::move(name);
  return entry;
}

// A run of text; the listing gives where its first printed (not blank) character lands.
size_t TextRun(Machine& m, size_t at, bool last) {
  size_t start = at;
  if (!last) {
    size_t end = at;
    while (end < m.in.size() && end - at < kHeldText && IsText(m, static_cast<uint8_t>(m.in[end]))) ++end;
    if (end == m.in.size()) return kWait;
  }
  ListingEntry entry;
  entry.kind = ListingEntry::Kind::kText;
  entry.offset = start;
  bool placed = false;
  while (at < m.in.size() && IsText(m, static_cast<uint8_t>(m.in[at]))) {
    m.commandOffset = m.base + at;
    size_t glyphs = m.CurrentPage().glyphs.size();
    int32_t x = m.s.x, y = m.s.y;
    PrintByte(m, static_cast<uint8_t>(m.in[at]));
    if (!placed && (m.CurrentPage().glyphs.size() > glyphs || at == start)) {
      placed = m.CurrentPage().glyphs.size() > glyphs;
      entry.page = static_cast<int>(m.PageNumber());
      entry.x = placed ? m.CurrentPage().glyphs.back().x : x;
      entry.y = placed ? m.CurrentPage().glyphs.back().y : y;
    }
    ++at;
  }
  entry.length = entry.shown = at - start;
  Enter(m, std::move(entry));
  return at;
}

// A control code at `at`; `code` is its byte, or for 128-159 taken as controls the code it stands for.
size_t ControlCode(Machine& m, size_t at, uint8_t code) {
  m.commandOffset = m.base + at;
  uint8_t byte = static_cast<uint8_t>(m.in[at]);
  const Control* control = FindControl(code);
  std::string name = control ? control->name : std::to_string(code);
  if (byte != code) m.Say("byte ", static_cast<int>(byte), " as ", name, ": ");
  if (control) {
    control->run(m);
  } else {
    m.WarnLazily([byte] { return "control code " + std::to_string(byte) + " has no function on this printer; ignored"; });
    m.Say("no function: ignored");
  }
  Enter(m, CommandEntry(at, 1, 1, name));
  return at + 1;
}

// The bytes of a command that the listing writes out: all but bit-image and download data.
size_t ShownBytes(const Command& c, size_t length) {
  switch (c.shape) {
    case Shape::kImage:
    case Shape::kCounted:
      return std::min<size_t>(length, 4);  // ESC, the command, nL nH
    case Shape::kImageStar:
    case Shape::kImage9:
    case Shape::kExtended:
    case Shape::kUserChars9:
    case Shape::kUserChars24:
      return std::min<size_t>(length, 5);
    default:
      return length;
  }
}

size_t EscapeCommand(Machine& m, size_t at, const Prefix& prefix, bool last) {
  size_t end = m.in.size();
  if (at + 1 >= end && !last) return kWait;
  m.commandOffset = m.base + at;
  if (at + 1 >= end) {
    m.Warn(std::string("the stream ends after ") + prefix.name);
    m.Say("the stream ends here");
    Enter(m, CommandEntry(at, 1, 1, prefix.name));
    return end;
  }
  uint8_t code = static_cast<uint8_t>(m.in[at + 1]);
  std::string name = NameIn(prefix, code);
  const Command* command = prefix.commands.Find(code, PinsOf(m));
  if (!command) {
    m.WarnLazily([&] {
      return "unknown command " + name + " (" + std::to_string(prefix.byte) + " " + std::to_string(code) + "); skipped";
    });
    m.Say("unknown command: skipped");
    Enter(m, CommandEntry(at, 2, 2, name));
    return at + 2;
  }
  std::string_view rest = m.in.substr(at + 2);
  std::optional<size_t> length = ParamLength(m, *command, rest);
  if ((!length || *length > rest.size()) && !last) return kWait;
  if (!length || *length > rest.size()) {
    m.Warn("the stream ends inside " + name);
    m.Say("cut short: the stream ends inside the command");
    Enter(m, CommandEntry(at, end - at, ShownBytes(*command, end - at), name));
    return end;
  }
  size_t total = 2 + *length;
  if (command->pins != Pins::kAny && command->pins != PinsOf(m)) {
    m.WarnLazily([&] { return name + " is a command of " + (command->pins == Pins::kNine ? "9" : "24") +
                                  "-pin printers; skipped with its parameters"; });
    m.Say("not a command of this printer: skipped");
  } else {
    command->run(m, *command, rest.substr(0, *length));
  }
  Enter(m, CommandEntry(at, total, ShownBytes(*command, total), name));
  return at + total;
}

// A piece of the stream: more may follow it, or it is the last.
enum class Piece : uint8_t { kMore, kLast };

// Reads `m.in` from its start, up to a command the bytes end inside unless this is the last of the stream.
// Returns the bytes read.
size_t Read(Machine& m, Piece piece) {
  const bool last = piece == Piece::kLast;
  size_t at = 0;
  while (at < m.in.size()) {
    uint8_t byte = static_cast<uint8_t>(m.in[at]);
    size_t next;
    if (IsText(m, byte)) {
      next = TextRun(m, at, last);
    } else {
      uint8_t code = byte >= 128 ? static_cast<uint8_t>(byte - 128) : byte;  // 128-159 act as 0-31
      if (byte == 127) code = byte;
      if (code == kEsc) {
        next = EscapeCommand(m, at, EscPrefix(m), last);
      } else if (code == kFs && TakesFs(m)) {
        next = EscapeCommand(m, at, {"FS", kFs, FsCommands()}, last);
      } else {
        next = ControlCode(m, at, code);
      }
    }
    if (next == kWait) break;
    at = next;
  }
  return at;
}

}  // namespace

Interpreter::Interpreter(const Options& options, Listing* listing)
    : m_(std::make_unique<Machine>(options, listing)) {}

Interpreter::~Interpreter() = default;

void Interpreter::Feed(std::string_view piece) {
  Machine& m = *m_;
  if (carry_.empty()) {
    m.in = piece;
    size_t read = Read(m, Piece::kMore);
    carry_.assign(piece.substr(read));
    m.base += read;
  } else {
    carry_.append(piece);
    m.in = carry_;
    size_t read = Read(m, Piece::kMore);
    carry_.erase(0, read);
    m.base += read;
  }
  m.in = {};
}

PageModel Interpreter::Finish() {
  Machine& m = *m_;
  m.in = carry_;
  m.base += Read(m, Piece::kLast);
  m.in = {};
  carry_.clear();
  if (!m.pagesCapped && !m.model.pages.empty() && m.model.pages.back().Empty()) m.model.pages.pop_back();
  return std::move(m.model);
}

std::vector<Page> Interpreter::TakeFinishedPages() {
  std::vector<Page>& pages = m_->model.pages;
  std::vector<Page> done;
  if (pages.size() <= 1) return done;
  done.assign(std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end() - 1));
  pages.erase(pages.begin(), pages.end() - 1);
  m_->model.pagesTaken += done.size();
  return done;
}

const PageModel& Interpreter::Model() const { return m_->model; }

PageModel Interpret(std::string_view stream, const Options& options) {
  Interpreter interpreter(options);
  interpreter.Feed(stream);
  return interpreter.Finish();
}

PageModel Interpret(std::string_view stream, const Options& options, Listing& listing) {
  Interpreter interpreter(options, &listing);
  interpreter.Feed(stream);
  return interpreter.Finish();
}

}  // namespace preview
