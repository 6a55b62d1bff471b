// Documents in UTF-8 files: read into code page 437 bytes, written back in the form they were read in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/headless.h"
#include "tarvex/core/file_form.h"
#include "tarvex/frame/recovery.h"
#include "tarvex/menus/file_commands.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using namespace std::string_literals;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char kMarker = 20;
constexpr console::ToneRecord kRefusal{1000, 55};

std::string Code(char code) { return std::string(1, kMarker) + code + kMarker; }

std::vector<std::string> DocLines(const Harness& h) {
  return {h.doc.lines.begin() + 1, h.doc.lines.begin() + 1 + h.doc.lineCount};
}

// Screen mode, started without a document; every error box's message row is kept.
class Utf8Documents : public ::testing::Test {
 protected:
  explicit Utf8Documents(std::map<std::string, std::string> env = {}) : h("SMODE= 3\r\n", std::move(env)) {
    h.con.onShow = [this](const console::Screen& s) {
      if (s.Text(18, 1, 80).find(" Error ") != std::string::npos) boxes.push_back(s.Row(19));
    };
    h.Start();
  }
  bool Showed(std::string_view message) const {
    return boxes.size() == 1 && boxes[0].find(message) != std::string::npos;
  }

  Harness h;
  std::vector<std::string> boxes;
};

// Load, then save with no edit: the same bytes, whatever the form.
TEST_F(Utf8Documents, FilesRoundTripExactly) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> lines;
    std::string form;
    std::string saved = "";  // when not the bytes themselves
  };
  std::string everyByte;
  for (int b = 32; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  const Case cases[] = {
      {"accents, LF", "Caf\xC3\xA9 cr\xC3\xA8me\n\xC2\xBD \xC3\xB1 \xC3\x9F\n", {"Caf\x82 cr\x8Ame", "\xAB \xA4 \xE1"},
       "UTF-8, LF"},
      {"box drawing, CR LF", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\r\n",
       {"\xC9\xCD\xBB", "\xB0\xB1\xB2"}, "UTF-8, CR LF"},
      {"a byte order mark", std::string(kBom) + "\xC3\xB1\n", {"\xA4"}, "UTF-8, LF, BOM"},
      {"a byte order mark before ASCII", std::string(kBom) + "plain\r\n", {"plain"}, "UTF-8, CR LF, BOM"},
      {"no line end at the end", "\xC3\xA9\n\n\xC3\xA8", {"\x82", "", "\x8A"}, "UTF-8, LF"},
      {"empty lines at the end", "\xC3\xA9\n\n\n", {"\x82", "", ""}, "UTF-8, LF"},
      {"lone CR ends", "\xC3\xA9\rx\r", {"\x82", "x"}, "UTF-8, CR"},
      {"byte 26 is a character in UTF-8", "\xC3\xA9\x1A\nmore\n", {"\x82\x1A", "more"}, "UTF-8, LF"},
      {"embedded codes, CR and LF inside them",
       "x\x14\x05\x14\xC3\xA9\x14\r\x14\n\x14\n\x14y\n", {"x" + Code(5) + "\x82" + Code(13), Code(10) + "y"},
       "UTF-8, LF"},
      {"every byte 32-255 as DOS text", everyByte + "\r\n", {everyByte}, "DOS text, CR LF"},
      {"DOS accents", "Caf\x82\r\n\x1A", {"Caf\x82"}, "DOS text, CR LF", "Caf\x82\r\n"},
      {"ASCII with LF is DOS text, saved with CR LF", "plain\nlines\n", {"plain", "lines"}, "DOS text, CR LF",
       "plain\r\nlines\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.dir.Write("in.txt", c.bytes);
    ASSERT_TRUE(tarvex::LoadText(h.p, h.dir.File("in.txt")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DocLines(h), c.lines);
    EXPECT_EQ(tarvex::FormName(h.session.form), c.form);
    ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("out.txt")));
    EXPECT_EQ(h.dir.Read("out.txt"), c.saved.empty() ? c.bytes : c.saved);
    EXPECT_EQ(tarvex::ReadDocumentFile(c.bytes, tarvex::Charset::Auto).lines, c.lines);
  }
}

// Where the bytes cannot come back as they were, the lines still do.
TEST(Utf8Writing, LinesComeBackWhereTheBytesCannot) {
  const tarvex::FileForm lf = tarvex::NewDocumentForm(tarvex::Charset::Utf8);
  tarvex::FileForm lfNoEnd = lf;
  lfNoEnd.lastLineEnded = false;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    tarvex::FileForm form;
    std::string written;
  } kCases[] = {
      {"a code left open before a marker: CR LF there", {"a", "\x14", "\x14y"}, lf, "a\n\x14\r\n\x14y\n"},
      {"a closed code before a marker", {"\x14\x05\x14", "\x14y"}, lf, "\x14\x05\x14\n\x14y\n"},
      {"an empty last line keeps its end", {"x", ""}, lfNoEnd, "x\n\n"},
      {"the last line without its end", {"x", "y"}, lfNoEnd, "x\ny"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string written = tarvex::DocumentBytes(tarvex::LineRange(c.lines), tarvex::EffectCodes::Kept, c.form);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(tarvex::ReadDocumentFile(written, tarvex::Charset::Utf8).lines, c.lines);
  }
  // Mixed line ends: the first one for all.
  const tarvex::DocumentFile mixed = tarvex::ReadDocumentFile("\xC3\xA9\nb\r\nc\r", tarvex::Charset::Auto);
  EXPECT_TRUE(mixed.mixedEnds);
  EXPECT_EQ(tarvex::DocumentBytes(tarvex::LineRange(mixed.lines), tarvex::EffectCodes::Kept, mixed.form),
            "\xC3\xA9\nb\nc\n");
}

// What is typed goes out in UTF-8; ASCII Save writes the visible text in the same form; recovery as Save would.
TEST_F(Utf8Documents, EditsAreSavedInTheFormTheFileWasReadIn) {
  h.dir.Write("in.txt", std::string(kBom) + "Caf\xC3\xA9\r\n");
  tarvex::LoadText(h.p, h.dir.File("in.txt"));
  h.Run("End");
  h.con.Typed(" \xC3\xBC\xE2\x96\x91");  // " ü░"
  h.Run("Esc F B O");                    // a code at the end: bold on
  ASSERT_EQ(DocLines(h), std::vector<std::string>{"Caf\x82 \x81\xB0" + Code(5)});
  const std::string utf8 = std::string(kBom) + "Caf\xC3\xA9 \xC3\xBC\xE2\x96\x91";
  ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("out.txt")));
  EXPECT_EQ(h.dir.Read("out.txt"), utf8 + "\x14\x05\x14\r\n");
  EXPECT_EQ(tarvex::RecoveryBytes(h.p), utf8 + "\x14\x05\x14\r\n");
  ASSERT_TRUE(tarvex::AsciiSave(h.p, h.dir.File("plain.txt")));
  EXPECT_EQ(h.dir.Read("plain.txt"), utf8 + "\r\n");
}

// On screen the letters, on paper the code page's bytes (the printer's PC437 table prints them).
TEST(Utf8Screen, TheLettersShowAndPrintAsCodePageBytesAndTheKindIsShown) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("caf.txt", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n");
  h.Start("Space", h.dir.File("caf.txt"));
  EXPECT_EQ(h.Text(4, 2, 14), "Caf\x82 cr\x8Ame \xC9\xCD\xBB");
  EXPECT_EQ(h.Text(2, 24, 18), "Read as UTF-8, LF ");
  h.Run("Esc V");
  EXPECT_EQ(h.Text(9, 16, 10), "UTF-8, LF ");
  h.Run("Esc Esc Esc O P P");
  EXPECT_NE(h.Printed().find("Caf\x82 cr\x8Ame \xC9\xCD\xBB\r\n"), std::string::npos);

  Harness dos("SMODE= 3\r\n");
  dos.Start("Space Esc V");
  EXPECT_EQ(dos.Text(9, 16, 16), "DOS text, CR LF ");

  // Loaded through the File menu, the notice stays until the next key.
  Harness menu("SMODE= 3\r\n");
  menu.dir.Write("n.txt", "\xC3\xB1\r\n");
  menu.Start();
  menu.con.Keys("Esc O F L");
  menu.con.Text(menu.dir.File("n.txt"));
  menu.Run("Enter");
  EXPECT_EQ(menu.Text(4, 2, 2), "\xA4 ");
  EXPECT_EQ(menu.Text(2, 24, 20), "Read as UTF-8, CR LF");
  menu.Run("End");
  EXPECT_EQ(menu.Text(2, 24, 20), std::string(20, ' '));
}

// A character code page 437 lacks, typed or pasted, beeps and changes nothing (NOBEP silences it); the keys
// around it count as typed.
TEST(Utf8Typing, ACharacterTheCodePageLacksBeeps) {
  for (const bool noBeep : {false, true}) {
    SCOPED_TRACE(noBeep ? "NOBEP" : "beeps");
    Harness h(noBeep ? "SMODE= 3\r\nNOBEP\r\n" : "SMODE= 3\r\n");
    h.Start();
    h.con.Typed("a\xE2\x82\xAC\xC2\xB6\xF0\x9F\x98\x80" "b\xC3\xA9");  // a € ¶ 😀 b é
    h.Run("");
    EXPECT_EQ(DocLines(h), std::vector<std::string>{"ab\x82"});
    const std::vector<console::ToneRecord> three(3, kRefusal);
    EXPECT_EQ(h.con.tones, noBeep ? std::vector<console::ToneRecord>() : three);
    // In a name box too.
    h.con.tones.clear();
    h.con.Keys("Esc O F S");  // a dialog cannot be resumed: its keys go in at once
    h.con.Typed("x\xE2\x82\xAC");
    h.Run("");
    EXPECT_EQ(h.con.tones.size(), noBeep ? 0u : 1u);
    EXPECT_EQ(h.Text(18, 7, 2), "x ");
  }
}

// File names are UTF-8 on disk: a name typed with é in a name box makes the file "café.txt", and a UTF-8 name
// shows its characters in the box, one place each. A name that is not UTF-8 is kept as its bytes.
TEST(Utf8Names, NameBoxesTypeAndShowTheCharactersOfUtf8Names) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.con.Typed("caf\xC3\xA9");
  h.Run("");
  h.con.Keys("Esc O F S");
  h.con.Typed(h.dir.File("caf\xC3\xA9.txt"));
  h.Run("Enter");
  EXPECT_EQ(h.dir.Read("caf\xC3\xA9.txt"), "caf\x82\r\n");  // a new document is DOS text
  // The name comes back in the box; five Backspaces take ".txt" and the é.
  h.con.Keys("Esc O F S Bksp Bksp Bksp Bksp Bksp");
  h.con.Text("e.txt");
  h.Run("Enter");
  EXPECT_EQ(h.dir.Read("cafe.txt"), "caf\x82\r\n");

  Harness shown("SMODE= 3\r\n");
  shown.dir.Write("\xC3\xB1o.txt", "x\n");
  shown.Start("Space", shown.dir.File("\xC3\xB1o.txt"));
  shown.con.Keys("Esc O F S");
  shown.Run("");
  const std::string dir = shown.dir.path() + "/";
  EXPECT_EQ(shown.Text(18, 7, static_cast<int>(dir.size()) + 7), dir + "\xA4o.txt ");

  Harness bytes("SMODE= 3\r\n");
  bytes.dir.Write("caf\x82.txt", "old\r\n");
  bytes.Start("Space", bytes.dir.File("caf\x82.txt"));
  bytes.Run("End");
  bytes.con.Text("!");
  bytes.con.Keys("Esc O F S Enter");
  bytes.Run("");
  EXPECT_EQ(bytes.dir.Read("caf\x82.txt"), "old!\r\n");
}

// A UTF-8 file with a character that has no byte is not loaded: the message names the first one; the document,
// its own file and its lock stay; the file is not saved over without the question.
TEST_F(Utf8Documents, AFileWithACharacterTheCodePageLacksIsNotLoaded) {
  h.dir.Write("mine.txt", "my letter\r\n");
  tarvex::LoadText(h.p, h.dir.File("mine.txt"));
  h.Run("End");
  h.Type(", changed");
  const std::string bad = "ok\n\xC3\xA9\x14\x01\x14 \xE2\x82\xAC and \xC2\xB6\n";
  h.dir.Write("bad.txt", bad);
  h.con.Keys("Esc");
  EXPECT_TRUE(tarvex::LoadText(h.p, h.dir.File("bad.txt")));
  EXPECT_TRUE(Showed("Not loaded: line 2, column 6: U+20AC is not in code page 437")) << boxes.size();
  EXPECT_EQ(DocLines(h), std::vector<std::string>{"my letter, changed"});
  EXPECT_EQ(h.session.ownFile, h.dir.File("mine.txt"));
  EXPECT_EQ(h.dir.Read(".mine.txt.tvlock").empty(), false);
  EXPECT_EQ(h.dir.Read(".bad.txt.tvlock"), "");
  h.con.Keys("N");
  EXPECT_EQ(tarvex::SaveAsking(h.p, h.dir.File("bad.txt"), tarvex::EffectCodes::Kept), tarvex::SaveOutcome::Declined);
  EXPECT_EQ(h.dir.Read("bad.txt"), bad);

  // TARVEX_CHARSET=cp437 reads it as its bytes.
  Harness bytes("SMODE= 3\r\n", {{"TARVEX_CHARSET", "cp437"}});
  bytes.dir.Write("bad.txt", bad);
  bytes.Start("Space", bytes.dir.File("bad.txt"));
  EXPECT_EQ(DocLines(bytes)[1], "\xC3\xA9\x14\x01\x14 \xE2\x82\xAC and \xC2\xB6");
}

TEST(Utf8Refusal, TheMessageNamesTheFirstCharacterWithoutAPlace) {
  const struct {
    std::string bytes, message;
  } kCases[] = {
      {"\xE2\x82\xAC", "line 1, column 1: U+20AC"},
      {"a\r\nb\r\n\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC", "line 3, column 2: U+1F600"},
      {std::string(kBom) + "x\xC2\xB6", "line 1, column 2: U+00B6"},
      {"a\n\n\xE4\xB8\xAD", "line 3, column 1: U+4E2D"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    const tarvex::DocumentFile file = tarvex::ReadDocumentFile(c.bytes, tarvex::Charset::Auto);
    EXPECT_EQ(file.refusal, "Not loaded: " + c.message + " is not in code page 437 ");
    EXPECT_TRUE(file.lines.empty());
    EXPECT_TRUE(tarvex::ReadDocumentFile(c.bytes, tarvex::Charset::Cp437).refusal.empty());
  }
}

// Refused at start-up, the document is a new one that saves over the file only after the question.
TEST(Utf8Refusal, AtStartUpTheFileIsSafe) {
  Harness h("SMODE= 3\r\n");
  const std::string bad = "Price: \xE2\x82\xAC 5\n";
  h.dir.Write("bad.txt", bad);
  h.Start("Space", h.dir.File("bad.txt"));
  EXPECT_NE(h.Row(19).find("Not loaded: line 1, column 8: U+20AC"), std::string::npos);
  h.Run("Esc");
  EXPECT_EQ(DocLines(h), std::vector<std::string>{""});
  h.Run("Esc O F S Enter");
  EXPECT_EQ(h.Text(18, 7, 27), "File exists. Overwrite? Y/N");
  h.Run("N");
  EXPECT_EQ(h.dir.Read("bad.txt"), bad);
}

// TARVEX_CHARSET: how files are read, and the form of new documents.
TEST(Utf8Setting, ChoosesTheFormOfFilesAndNewDocuments) {
  struct Case {
    std::string value;
    std::string file;  // empty: a new document
    std::vector<std::string> lines;
    std::string form;
    std::string saved;
  };
  const Case cases[] = {
      {"cp437", "Caf\xC3\xA9\n", {"Caf\xC3\xA9"}, "DOS text, CR LF", "Caf\xC3\xA9\r\n"},
      {"CP437", std::string(kBom) + "x\n", {std::string(kBom) + "x"}, "DOS text, CR LF", std::string(kBom) + "x\r\n"},
      {"utf-8", "plain\n", {"plain"}, "UTF-8, LF", "plain\n"},
      {"UTF8", "Caf\x82\r\n", {"Caf\x82"}, "DOS text, CR LF", "Caf\x82\r\n"},  // not UTF-8: its bytes
      {"utf-8", "", {"\x82"}, "UTF-8, LF", "\xC3\xA9\n"},
      {"auto", "", {"\x82"}, "DOS text, CR LF", "\x82\r\n"},
      {"", "", {"\x82"}, "DOS text, CR LF", "\x82\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " " + c.file);
    Harness h("SMODE= 3\r\n", {{"TARVEX_CHARSET", c.value}});
    if (!c.file.empty()) h.dir.Write("in.txt", c.file);
    h.Start("Space", h.dir.File("in.txt"));
    if (c.file.empty()) h.con.Typed("\xC3\xA9");
    h.Run("");
    EXPECT_EQ(DocLines(h), c.lines);
    EXPECT_EQ(tarvex::FormName(h.session.form), c.form);
    ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("in.txt")));
    EXPECT_EQ(h.dir.Read("in.txt"), c.saved);
  }
}

TEST(Utf8Setting, AValueOfNoMeaningIsReportedAtStartUp) {
  Harness h("SMODE= 3\r\n", {{"TARVEX_CHARSET", "latin1"}});
  h.Start("Space");
  EXPECT_NE(h.Row(19).find("TARVEX_CHARSET is not auto, utf-8 or cp437"), std::string::npos);
  h.Run("Esc");
  EXPECT_EQ(tarvex::FormName(h.session.form), "DOS text, CR LF");
}

}  // namespace
}  // namespace tarvex_test
