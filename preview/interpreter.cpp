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

Pins PinsOf(const Machine& m) { return m.profile.profile == Profile::kEpson24 ? Pins::kTwentyFour : Pins::kNine; }

void Enter(Machine& m, ListingEntry entry) {
  if (!m.listing) return;
  entry.meaning = std::move(m.meaning);
  m.meaning.clear();
  m.listing->push_back(std::move(entry));
}

// A run of text; the listing gives where its first printed (not blank) character lands.
size_t TextRun(Machine& m, size_t at) {
  size_t start = at;
  ListingEntry entry{ListingEntry::Kind::kText, start, 0, 0, {}, {}, 0, 0, 0};
  bool placed = false;
  while (at < m.in.size() && IsText(m, static_cast<uint8_t>(m.in[at]))) {
    m.commandOffset = at;
    size_t glyphs = m.CurrentPage().glyphs.size();
    int32_t x = m.s.x, y = m.s.y;
    PrintByte(m, static_cast<uint8_t>(m.in[at]));
    if (!placed && (m.CurrentPage().glyphs.size() > glyphs || at == start)) {
      placed = m.CurrentPage().glyphs.size() > glyphs;
      entry.page = static_cast<int>(m.model.pages.size());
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
  m.commandOffset = at;
  uint8_t byte = static_cast<uint8_t>(m.in[at]);
  const Control* control = FindControl(code);
  std::string name = control ? control->name : std::to_string(code);
  if (byte != code) m.Say("byte ", static_cast<int>(byte), " as ", name, ": ");
  if (control) {
    control->run(m);
  } else {
    m.Warn("control code " + std::to_string(byte) + " has no function on this printer; ignored");
    m.Say("no function: ignored");
  }
  Enter(m, {ListingEntry::Kind::kCommand, at, 1, 1, name, {}, 0, 0, 0});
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

size_t EscapeCommand(Machine& m, size_t at, const Prefix& prefix) {
  m.commandOffset = at;
  size_t end = m.in.size();
  if (at + 1 >= end) {
    m.Warn(std::string("the stream ends after ") + prefix.name);
    m.Say("the stream ends here");
    Enter(m, {ListingEntry::Kind::kCommand, at, 1, 1, prefix.name, {}, 0, 0, 0});
    return end;
  }
  uint8_t code = static_cast<uint8_t>(m.in[at + 1]);
  std::string name = NameIn(prefix, code);
  const Command* command = prefix.commands.Find(code, PinsOf(m));
  if (!command) {
    m.Warn("unknown command " + name + " (" + std::to_string(prefix.byte) + " " + std::to_string(code) +
           "); skipped");
    m.Say("unknown command: skipped");
    Enter(m, {ListingEntry::Kind::kCommand, at, 2, 2, name, {}, 0, 0, 0});
    return at + 2;
  }
  std::string_view rest = m.in.substr(at + 2);
  std::optional<size_t> length = ParamLength(m, *command, rest);
  if (!length || *length > rest.size()) {
    m.Warn("the stream ends inside " + name);
    m.Say("cut short: the stream ends inside the command");
    Enter(m, {ListingEntry::Kind::kCommand, at, end - at, ShownBytes(*command, end - at), name, {}, 0, 0, 0});
    return end;
  }
  size_t total = 2 + *length;
  if (command->pins != Pins::kAny && command->pins != PinsOf(m)) {
    m.Warn(name + " is a command of " + (command->pins == Pins::kNine ? "9" : "24") +
           "-pin printers; skipped with its parameters");
    m.Say("not a command of this printer: skipped");
  } else {
    command->run(m, *command, rest.substr(0, *length));
  }
  Enter(m, {ListingEntry::Kind::kCommand, at, total, ShownBytes(*command, total), name, {}, 0, 0, 0});
  return at + total;
}

PageModel Run(std::string_view stream, const Options& options, Listing* listing) {
  Machine m(stream, options, listing);
  size_t at = 0;
  while (at < stream.size()) {
    uint8_t byte = static_cast<uint8_t>(stream[at]);
    if (IsText(m, byte)) {
      at = TextRun(m, at);
      continue;
    }
    uint8_t code = byte >= 128 ? static_cast<uint8_t>(byte - 128) : byte;  // 128-159 act as 0-31
    if (byte == 127) code = byte;
    if (code == kEsc) {
      at = EscapeCommand(m, at, EscPrefix(m));
    } else if (code == kFs && TakesFs(m)) {
      at = EscapeCommand(m, at, {"FS", kFs, FsCommands()});
    } else {
      at = ControlCode(m, at, code);
    }
  }
  if (!m.pagesCapped && m.model.pages.back().Empty()) m.model.pages.pop_back();
  return std::move(m.model);
}

}  // namespace

PageModel Interpret(std::string_view stream, const Options& options) { return Run(stream, options, nullptr); }

PageModel Interpret(std::string_view stream, const Options& options, Listing& listing) {
  return Run(stream, options, &listing);
}

}  // namespace preview
