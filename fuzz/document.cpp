// Documents: load, save and load again is the identity on what the first load gave (lines and their count), a
// second save writes the same bytes, and the ASCII save loads back as the lines' visible text. So for DOS text
// always; read under the settings auto and utf-8, for as long as each load gives the form the first one gave (a
// file saved as DOS text may be UTF-8 by chance, and is read so).
//
// Input: a byte that sets the left margin (1 to 16, its low four bits; line 1 is padded to it on loading) and
// TARVEX_CHARSET (the next two: 1 auto, 2 utf-8, else cp437), then the file.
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
  static constexpr const char* kCharsets[] = {"cp437", "auto", "utf-8", "cp437"};
  const std::string charset = kCharsets[(data[0] >> 4) % 4];
  tarvex_fuzz::HeadlessTarvex program(config, charset);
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
  tarvex::FileForm form = h.session.form;
  // Whether a load under auto or utf-8 read the file in another form than the document had, or refused it (a
  // UTF-8 file with a character that has no byte): the properties end there.
  const auto otherForm = [&](const std::string& name, bool lineEndsCount) {
    const int keys = h.con.keysRead;
    tarvex::LoadText(h.p, name);
    if (charset == "cp437") return false;
    return h.con.keysRead != keys || h.session.form.utf8 != form.utf8 || (lineEndsCount && h.session.form != form);
  };
  esc();
  if (otherForm("OUT.TXT", true)) return 0;
  if (!loaded) {
    first = Lines(h.doc);
    form = h.session.form;
    esc();
    tarvex::SaveText(h.p, "OUT.TXT");
    saved = h.dir.Read("OUT.TXT");
    esc();
    if (otherForm("OUT.TXT", true)) return 0;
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
  if (otherForm("PLAIN.TXT", false)) return 0;  // a visible text of ASCII alone is DOS text, say
  std::vector<std::string> visible;
  for (const std::string& line : first) visible.push_back(tarvex::VisibleText(line));
  tarvex_fuzz::Check(Lines(h.doc) == visible, "the ASCII save loads as " + Shown(Lines(h.doc)) +
                                                  ", not as the visible text " + Shown(visible));
  return 0;
}
