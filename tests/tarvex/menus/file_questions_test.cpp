// The questions before a file command loses something: a save over another file, a load over changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/headless.h"
#include "tarvex/core/changes.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOverwrite = "File exists. Overwrite? Y/N";
constexpr std::string_view kSaveFirst = "Save changes first? Y/N, ESC cancels";
constexpr std::string_view kVictim = "a file of someone else's\r\n";

// Plays `keys` (a dialog cannot be resumed once they run out), where each "@" clears the name box it is in and
// types the path of the next of `files` in the run's directory.
void Play(Harness& h, std::string_view keys, const std::vector<std::string>& files = {}) {
  size_t next = 0;
  for (size_t at; (at = keys.find('@')) != std::string_view::npos; keys.remove_prefix(at + 1)) {
    h.con.Keys(keys.substr(0, at));
    for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
    h.con.Text(h.dir.File(files.at(next++)));
  }
  h.con.Keys(keys);
  h.Run("");
}

// Screen mode, victim.txt in the directory, "typed text" in a document without a name; then `keys`.
std::unique_ptr<Harness> Typed(std::string_view keys, const std::vector<std::string>& files = {}) {
  auto h = std::make_unique<Harness>("SMODE= 3\r\n");
  h->dir.Write("victim.txt", kVictim);
  h->Start();
  h->Type("typed text");
  Play(*h, keys, files);
  return h;
}

// The document loaded from letter.txt ("Dear Sir,") with changes, other.txt beside it; then `keys`.
std::unique_ptr<Harness> Changed(std::string_view keys, const std::vector<std::string>& files = {}) {
  auto h = std::make_unique<Harness>("SMODE= 3\r\n");
  h->dir.Write("other.txt", "the other file\r\n");
  h->dir.Write("letter.txt", "Dear Sir,\r\n");
  h->Start("Space End", h->dir.File("letter.txt"));
  h->Type(" or Madam,");
  Play(*h, keys, files);
  return h;
}

bool Asks(const Harness& h, std::string_view caption, std::string_view question) {
  return h.Text(17, 5, 1) == "\xc9" && h.Text(17, 7, static_cast<int>(caption.size())) == caption &&
         h.Text(18, 7, static_cast<int>(question.size())) == question && h.Attr(18, 7) == 0x38;
}
bool FileMenuShown(const Harness& h) { return h.Text(8, 40, 6) == " File "; }

TEST(OverwriteQuestion, SavingOverAnotherFileAsksAndOnlyYReplacesIt) {
  struct Command {
    std::string_view keys;
    std::string_view caption;
    std::string_view written;  // what victim.txt holds when replaced
    bool stored;               // the document counts as saved afterwards
  };
  const Command commands[] = {{"Esc O F S @ Enter", " Save Text ", "typed text\x14\x05\x14\r\n", true},
                              {"Esc O F A @ Enter", " ASCII Save ", "typed text\r\n", false}};
  struct Case {
    std::string_view answer;
    bool replaced;
    size_t tones;
  };
  const Case cases[] = {
      {"n", false, 0}, {"N", false, 0}, {"Esc", false, 0}, {"y", true, 0}, {"Y", true, 0},
      {"x Enter F1 n", false, 3},  // other keys beep and the question stays
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.caption);
    // A bold code at the end: ASCII Save leaves it out.
    const std::string keys = "Esc F B O " + std::string(command.keys);
    auto asking = Typed(keys, {"victim.txt"});
    EXPECT_TRUE(Asks(*asking, command.caption, kOverwrite));
    EXPECT_EQ(asking->dir.Read("victim.txt"), kVictim);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.answer);
      auto h = Typed(keys + " " + std::string(c.answer), {"victim.txt"});
      EXPECT_EQ(h->dir.Read("victim.txt"), c.replaced ? command.written : kVictim);
      EXPECT_EQ(h->con.tones.size(), c.tones);
      EXPECT_EQ(h->doc.lines[1], "typed text\x14\x05\x14");
      // Declined: the File menu again, for another name; saved: every menu closed.
      EXPECT_EQ(FileMenuShown(*h), !c.replaced);
      EXPECT_EQ(tarvex::DocumentModified(h->p), !(c.replaced && command.stored));
    }
  }
}

TEST(OverwriteQuestion, NoneForANewNameOrTheDocumentsOwnFileHoweverNamed) {
  struct Case {
    std::string_view name;
    std::string_view keys;  // the last save must not ask
    std::vector<std::string> files;
    std::string_view onDisk;  // the file the last save wrote
  };
  const Case cases[] = {
      {"a new name", "Esc O F S @ Enter", {"new.txt"}, "new.txt"},
      {"the file loaded, in another case", "Esc O F L N @ Enter Q Esc O F S @ Enter", {"victim.txt", "VICTIM.TXT"},
       "victim.txt"},
      {"a link to the file loaded", "Esc O F L N @ Enter Q Esc O F S @ Enter", {"victim.txt", "link.txt"},
       "victim.txt"},
      {"the file last saved to", "Esc O F S @ Enter Q Esc O F S @ Enter", {"new.txt", "new.txt"}, "new.txt"},
      {"the file ASCII Save last wrote", "Esc O F A @ Enter Q Esc O F A @ Enter", {"plain.txt", "plain.txt"},
       "plain.txt"},
      {"Save text's file, by ASCII Save", "Esc O F S @ Enter Q Esc O F A @ Enter", {"new.txt", "New.txt"},
       "new.txt"},
      {"ASCII Save's file, by Save text", "Esc O F A @ Enter Q Esc O F S @ Enter", {"plain.txt", "plain.txt"},
       "plain.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<Harness>("SMODE= 3\r\n");
    h->dir.Write("victim.txt", kVictim);
    ASSERT_EQ(symlink("victim.txt", h->dir.File("link.txt").c_str()), 0);
    h->Start();
    h->Type("typed text");
    Play(*h, c.keys, c.files);
    EXPECT_EQ(h->con.tones.size(), 0u);
    EXPECT_FALSE(FileMenuShown(*h)) << "saved at once, the menus closed";
    EXPECT_EQ(h->dir.Read(c.onDisk), h->doc.lines[1] + "\r\n") << "the last change saved";
    EXPECT_EQ(fs::is_symlink(h->dir.File("link.txt")), true);
  }
}

TEST(OverwriteQuestion, AFileLoadedOnlyInPartIsNotTheDocumentsOwn) {
  std::string lines;
  for (int n = 1; n <= 150; ++n) lines += "line " + std::to_string(n) + "\r\n";
  for (std::string_view answer : {"", "n"}) {
    Harness h("SMODE= 3\r\nFSIZE= 100\r\n");
    const std::string path = h.dir.Write("long.txt", lines);
    h.Start("Space Esc", path);  // the load message, closed
    ASSERT_EQ(h.doc.lineCount, 100);
    h.Run("Esc O F S Enter " + std::string(answer));  // under the name it was loaded from
    EXPECT_EQ(h.Text(18, 7, kOverwrite.size()) == kOverwrite, answer.empty());
    EXPECT_EQ(h.dir.Read("long.txt"), lines) << "its last 50 lines kept";
  }
}

TEST(OverwriteQuestion, InTheQuitDialogueNDoesNotEnd) {
  auto asking = Typed("Esc Q y @ Enter", {"VICTIM.TXT"});
  EXPECT_TRUE(Asks(*asking, " Save Text ", kOverwrite));
  for (std::string_view answer : {"n", "Esc", "y"}) {
    SCOPED_TRACE(answer);
    auto h = Typed("Esc Q y @ Enter " + std::string(answer), {"VICTIM.TXT"});
    const bool ended = answer == "y";
    EXPECT_EQ(h->session.quit, ended);
    EXPECT_EQ(h->dir.Read("victim.txt"), ended ? "typed text\r\n" : kVictim);
    if (!ended) {
      EXPECT_EQ(h->Attr(12, 3), 0x1c) << "back in the main menu, on Quit";
    }
  }
}

TEST(LoadQuestion, AskedBeforeTheLoadBoxAndOtherKeysBeep) {
  auto asking = Changed("Esc O F L x");
  EXPECT_TRUE(Asks(*asking, " Load Text ", kSaveFirst));
  EXPECT_EQ(asking->con.tones.size(), 1u);

  auto escaped = Changed("Esc O F L Esc");
  EXPECT_TRUE(FileMenuShown(*escaped)) << "no load: the File menu again";
  EXPECT_EQ(escaped->doc.lines[1], "Dear Sir, or Madam,");
  EXPECT_EQ(escaped->dir.Read("letter.txt"), "Dear Sir,\r\n");

  auto discarded = Changed("Esc O F L N @ Enter", {"other.txt"});
  EXPECT_EQ(discarded->doc.lines[1], "the other file");
  EXPECT_EQ(discarded->dir.Read("letter.txt"), "Dear Sir,\r\n");

  // Y saves under the current name first; then the Load box starts with that name.
  auto saved = Changed("Esc O F L Y");
  EXPECT_EQ(saved->dir.Read("letter.txt"), "Dear Sir, or Madam,\r\n");
  const std::string letter = saved->dir.File("letter.txt");
  EXPECT_EQ(saved->Text(17, 7, 11), " Load Text ");
  EXPECT_EQ(saved->Text(18, 7, static_cast<int>(letter.size())), letter);
  auto loaded = Changed("Esc O F L Y @ Enter", {"other.txt"});
  EXPECT_EQ(loaded->doc.lines[1], "the other file");
  EXPECT_EQ(loaded->dir.Read("letter.txt"), "Dear Sir, or Madam,\r\n");
  EXPECT_EQ(loaded->dir.Read("other.txt"), "the other file\r\n");
}

TEST(LoadQuestion, TheLoadGoesOnOnlyOnceTheChangesAreSafe) {
  struct Case {
    std::string_view name;
    std::string_view keys;
    std::vector<std::string> files;
    bool loaded;
  };
  const Case cases[] = {
      // A document without a name: the Save box asks for one.
      {"Y, a name given", "Esc O F L Y @ Enter @ Enter", {"work.txt", "other.txt"}, true},
      {"Y, the Save box left with ESC", "Esc O F L Y Esc", {}, false},
      {"Y, the save fails", "Esc O F L Y @ Enter Esc", {"no-such-dir/work.txt"}, false},
      // The Load box, left with ESC, made another existing file the current name: Y asks before replacing it.
      {"Y, the file that would be replaced kept", "Esc O F L N @ Esc L Y n", {"other.txt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<Harness>("SMODE= 3\r\n");
    h->dir.Write("other.txt", "the other file\r\n");
    h->Start();
    h->Type("unsaved work");
    Play(*h, c.keys, c.files);
    EXPECT_EQ(h->doc.lines[1], c.loaded ? "the other file" : "unsaved work");
    EXPECT_EQ(h->dir.Read("other.txt"), "the other file\r\n");
    EXPECT_EQ(h->dir.Read("work.txt"), c.loaded ? "unsaved work\r\n" : "");
    if (!c.loaded) {
      EXPECT_TRUE(FileMenuShown(*h));
    }
  }
}

TEST(LoadQuestion, NoneWithoutChanges) {
  Harness h("SMODE= 3\r\n");
  const std::string letter = h.dir.Write("letter.txt", "Dear Sir,\r\n");
  h.Start("Space", letter);
  h.Run("End Down Esc O F L");
  EXPECT_EQ(h.Text(17, 7, 11), " Load Text ");
  EXPECT_EQ(h.Text(18, 7, static_cast<int>(letter.size())), letter);
  EXPECT_EQ(h.con.tones.size(), 0u);
}

}  // namespace
}  // namespace tarvex_test
