// Documents: load, save and load again is the identity on what the first load gave (lines and their count), a
// second save writes the same bytes, and the ASCII save loads back as the lines' visible text.
//
// Input: a byte that sets the left margin (1 to 16; line 1 is padded to it on loading), then the file.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/menus/file_commands.h"

namespace {

std::vector<std::string> Lines(const tarvex::Document& doc) {
  return {doc.lines.begin() + 1, doc.lines.begin() + 1 + doc.lineCount};
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string out = std::to_string(lines.size()) + " lines:";
  for (const std::string& line : lines) out += " " + tarvex_fuzz::Shown(line);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string config = "FSIZE= 100\r\nLEFMG= " + std::to_string(1 + data[0] % 16) + "\r\n";
  tarvex_fuzz::HeadlessTarvex program(config);
  tarvex_test::Harness& h = program.h;
  h.dir.Write("IN.TXT", tarvex_fuzz::Text(data + 1, size - 1));
  h.Start("Space");
  // Each file command may show a box that waits for ESC; one that is not needed stays unread.
  const auto esc = [&h] { h.con.Keys("Esc"); };

  // A load that fails (an empty file, more lines than the capacity) keeps what it read but stops before it
  // pads line 1 to the margin, so only a load that succeeded is one that a save and a load must give back.
  esc();
  const int keysBefore = h.con.keysRead;
  tarvex::LoadText(h.p, "IN.TXT");
  const bool loaded = h.con.keysRead == keysBefore;  // no box asked for ESC
  std::vector<std::string> first = Lines(h.doc);
  esc();
  tarvex_fuzz::Check(tarvex::SaveText(h.p, "OUT.TXT"), "the loaded document could not be saved");
  std::string saved = h.dir.Read("OUT.TXT");
  esc();
  tarvex::LoadText(h.p, "OUT.TXT");
  if (!loaded) {
    first = Lines(h.doc);
    esc();
    tarvex::SaveText(h.p, "OUT.TXT");
    saved = h.dir.Read("OUT.TXT");
    esc();
    tarvex::LoadText(h.p, "OUT.TXT");
  }
  const std::vector<std::string> again = Lines(h.doc);
  tarvex_fuzz::Check(again == first, "load, save, load changed the document: " + Shown(first) + " became " +
                                         Shown(again));
  esc();
  tarvex::SaveText(h.p, "OUT2.TXT");
  tarvex_fuzz::Check(h.dir.Read("OUT2.TXT") == saved, "a second save wrote other bytes");

  esc();
  tarvex_fuzz::Check(tarvex::AsciiSave(h.p, "PLAIN.TXT"), "the document could not be saved as ASCII");
  esc();
  tarvex::LoadText(h.p, "PLAIN.TXT");
  std::vector<std::string> visible;
  for (const std::string& line : first) visible.push_back(tarvex::VisibleText(line));
  tarvex_fuzz::Check(Lines(h.doc) == visible, "the ASCII save loads as " + Shown(Lines(h.doc)) +
                                                  ", not as the visible text " + Shown(visible));
  return 0;
}
