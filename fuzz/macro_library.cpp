// The VARN.MAC lookup (the " Print Macro " box): any library and any typed name. In Screen mode a match is
// inserted as one MACRO code whose text is the rest of a library line that begins with the name; that text
// holds no line end and no effect marker, so the code stays whole. In Line mode the same name sends exactly
// the bytes of that text.
//
// Input: the name as typed, up to the first line feed; then the library file.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/pure/failure.h"
#include "fuzz/fuzz_support.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/macros.h"
#include "tarvex/printer/effects.h"

namespace {

// The name as the box keeps it: printable characters, letters upper-cased, at most 65 of them.
std::string Typed(std::string_view name) {
  std::string typed;
  for (unsigned char c : name) {
    if (c < 32 || typed.size() == 65) continue;
    typed += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return typed;
}

// Runs the command with the name typed into the box (and ESC for any box that follows).
void RunCommand(tarvex_test::Harness& h, std::string_view name) {
  for (unsigned char c : name)
    if (c >= 32) h.con.Push(console::Char(c));
  h.con.Keys("Enter Esc");
  try {
    tarvex::NamedMacroCommand(h.p);
  } catch (const console::Failure&) {
    // A macro value outside 0 to 255 ends the command here (the main loop's trap would report it).
  }
}

bool StartsALine(std::string_view file, size_t at) {
  return at == 0 || file[at - 1] == '\r' || file[at - 1] == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = tarvex_fuzz::Text(data, size);
  const size_t split = input.find('\n');
  if (split == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, split), library = input.substr(split + 1);
  const std::string typed = Typed(name);

  tarvex_fuzz::HeadlessTarvex screen("SMODE= 3\r\nFSIZE= 100\r\n");
  screen.h.dir.Write("VARN.MAC", library);
  screen.h.Start("Space");
  RunCommand(screen.h, name);
  const std::string& line = screen.h.doc.lines[1];
  std::string macro;
  const bool inserted = !line.empty();
  if (inserted) {
    tarvex_fuzz::Check(line.size() >= 3 && line.front() == tarvex::kEffectMarker && line[1] == 24 &&
                           line.back() == tarvex::kEffectMarker,
                       "not one MACRO code: " + tarvex_fuzz::Shown(line));
    macro = line.substr(2, line.size() - 3);
    tarvex_fuzz::Check(macro.find_first_of("\r\n\x14") == std::string::npos,
                       "the macro text " + tarvex_fuzz::Shown(macro) + " breaks its code");
    // A line that begins with the name, whose text from the name's length + 3 on is the macro text.
    bool found = false;
    for (size_t at = library.find(typed); !found && at != std::string_view::npos; at = library.find(typed, at + 1)) {
      const size_t from = at + typed.size() + 2, end = from + macro.size();
      found = StartsALine(library, at) &&
              (macro.empty() || (library.substr(std::min(from, library.size()), macro.size()) == macro &&
                                 (end == library.size() || std::string_view("\r\n\x1a").find(library[end]) !=
                                                               std::string_view::npos)));
    }
    tarvex_fuzz::Check(found && !typed.empty(), "the name " + tarvex_fuzz::Shown(typed) + " inserted " +
                                                   tarvex_fuzz::Shown(macro) + ", which no line of " +
                                                   tarvex_fuzz::Shown(library) + " gives");
  }

  tarvex_fuzz::HeadlessTarvex typewriter("SMODE= 1\r\n");
  typewriter.h.dir.Write("VARN.MAC", library);
  typewriter.h.Start("Space");
  RunCommand(typewriter.h, name);
  std::string expected;
  bool complete = true;
  try {
    expected = tarvex::MacroBytes(macro, "", false);
  } catch (const console::Failure&) {
    complete = false;  // the bytes before the bad field went out; which they are is the sender's concern
  }
  if (complete)
    tarvex_fuzz::Check(typewriter.h.Printed() == expected,
                       "Line mode sent " + tarvex_fuzz::Shown(typewriter.h.Printed()) + " for the macro text " +
                           tarvex_fuzz::Shown(macro));
  return 0;
}
