// The document's changes since its last load or save, and the recovery file a changed document is written to
// when the program is ended from outside.
#include "tarvex/frame/recovery.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/pure/failure.h"
#include "tarvex/core/changes.h"
#include "tarvex/menus/file_commands.h"
#include "tests/support/child_process.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

namespace fs = std::filesystem;

// An effect code, a CP437 byte, a blank line inside: a recovery file must hold them all as they are.
constexpr std::string_view kDocument = "caf\x82\r\ntwo\x14\x05\x14 bold\r\n\r\nlast\r\n";

// Sorted, because directory iteration has no fixed order. Symbolic links are listed under their
// own names even when they point nowhere, and comparing whole listings shows a stray file whatever
// its name.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Screen mode, left margin 5 (every line the cursor visits is padded with margin blanks), the document
// loaded from the command line as a user may start it: its name typed in capitals and found case-insensitively.
struct Loaded {
  explicit Loaded(std::string_view config = "LEFMG= 5\r\n")
      : h(config, {{"HOME", home.path()}, {"TMPDIR", temporary.path()}}) {
    // The path keeps the spelling on disk, while the program is started with the capitals; tests
    // compare against one or the other.
    path = h.dir.Write("doc.txt", kDocument);
    h.Start("Space", Upper(path));
  }
  static std::string Upper(std::string name) {
    // The cast is needed for bytes above 0x7f: toupper is undefined for negative values other than
    // EOF.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
  }
  bool Modified() const { return tarvex::DocumentModified(h.p); }

  // These two stay above h: members are initialised in the order of declaration, and h is given
  // both paths as it is built.
  testing_support::TempDir home;
  testing_support::TempDir temporary;
  Harness h;
  std::string path;
};

TEST(Modified, AnyChangeToTheTextCountsAndNothingElseDoes) {
  struct Case {
    std::string_view name;
    std::string_view script;
    bool modified;
  };
  // The first line has four characters and the cursor starts at margin 5, right behind them. That
  // is why Del at once joins the next line, and why X followed by Bksp leaves the text as it was.
  const Case cases[] = {
      {"nothing done", "", false},
      {"moves that pad lines with margin blanks", "Down Down Down End Up Home Ctrl-PgDn Ctrl-PgUp PgDn", false},
      {"an empty line after the last", "Ctrl-PgDn End Enter", false},
      {"a change undone", "X Bksp", false},
      {"menus opened and closed", "Esc O Esc Esc", false},
      {"typing", "X", true},
      {"a blank typed inside a line", "Down Home Space", true},
      {"Del joins the next line", "Del", true},
      {"F1 deletes to the end of the line", "Down Home F1", true},
      {"Shift-F1 deletes the line", "Down Shift-F1", true},
      {"Enter splits a line", "Down Home Enter", true},
      {"Alt-F1 deletes the document", "Alt-F1 Y", true},
      {"F6 centres a line", "Down F6", true},
      {"an effect code inserted", "Esc F B O", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so that no change or cursor move carries over into the next
    // one.
    Loaded f;
    f.h.Run(c.script);
    EXPECT_EQ(f.Modified(), c.modified);
  }
}

TEST(Modified, LoadAndSaveClearItAndAPlainTextSaveDoesNot) {
  Loaded f;
  f.h.Type("X");
  ASSERT_TRUE(f.Modified());
  f.h.Run("Esc O F S Enter");  // Save text under the loaded name
  EXPECT_FALSE(f.Modified());
  // Saving under the name in capitals must reach the file found at the load, not make a second one
  // beside it.
  EXPECT_NE(f.h.dir.Read("doc.txt"), kDocument) << "the save went elsewhere";

  f.h.Type("Y");
  ASSERT_TRUE(f.Modified());
  // Called directly, without the menu, on a document that holds an effect code the plain form
  // cannot keep.
  ASSERT_TRUE(tarvex::AsciiSave(f.h.p, f.h.dir.File("plain.txt")));
  EXPECT_TRUE(f.Modified()) << "the plain-text form leaves the codes out: the document is not saved";

  f.h.dir.Write("other.txt", "other\r\n");
  tarvex::LoadText(f.h.p, f.h.dir.File("other.txt"));
  EXPECT_FALSE(f.Modified());
  // The load also replaces the name the document is stored under, which later saves and the
  // recovery file go by.
  EXPECT_EQ(f.h.session.storedName, f.h.dir.File("other.txt"));
  f.h.Run("Del");
  EXPECT_TRUE(f.Modified());

  // A load that fails leaves what it read: that is the document now, unchanged.
  f.h.con.Keys("Esc");  // closes the error box
  // The load shows its error box and waits for a key before it returns, so the Esc has to be
  // queued beforehand.
  tarvex::LoadText(f.h.p, f.h.dir.File("missing.txt"));
  EXPECT_FALSE(f.Modified());
}

TEST(Modified, ANewDocumentCountsOnceItHoldsText) {
  Harness h("LEFMG= 5\r\n");
  h.Start();
  // The moves may pad the line with margin blanks; a new document holding nothing else still
  // counts as unchanged.
  h.Run("Down Down End");
  EXPECT_FALSE(tarvex::DocumentModified(h.p));
  h.Type("a");
  EXPECT_TRUE(tarvex::DocumentModified(h.p));
  // Margin 5 puts the letter in column 5. The four blanks in front of it are now part of the text
  // and are written with it.
  EXPECT_EQ(tarvex::RecoveryBytes(h.p), "    a\r\n");
}

TEST(Modified, InLineModeTheDocumentSetAsideCounts) {
  Loaded changed;
  changed.h.Type("X");
  // Taken before the mode changes, so the comparison shows that recovery still writes the document
  // set aside and not the typewriter lines.
  const std::string bytes = tarvex::RecoveryBytes(changed.h.p);
  changed.h.Run("Esc O M T");
  ASSERT_EQ(changed.h.modes.mode, tarvex::kLineMode);
  changed.h.Type("typed");
  EXPECT_TRUE(changed.Modified());
  EXPECT_EQ(tarvex::RecoveryBytes(changed.h.p), bytes);
  EXPECT_EQ(bytes, "caf\x82X\r\ntwo\x14\x05\x14 bold\r\n\r\nlast\r\n");

  // The counterpart: with no change before Line mode, what is typed there must not make the
  // document count as changed, neither during the mode nor after it.
  Loaded unchanged;
  unchanged.h.Run("Esc O M T");
  unchanged.h.Type("typed");
  EXPECT_FALSE(unchanged.Modified()) << "the typewriter lines are printed, not kept";
  unchanged.h.Run("Esc O M S");
  EXPECT_FALSE(unchanged.Modified());
}

TEST(Modified, LineBreaksAndBlanksInsideCountTrailingBlanksAndEmptyLastLinesDoNot) {
  struct Case {
    std::string_view name;
    std::vector<std::string> stored;
    std::vector<std::string> now;
    bool modified;
  };
  // The pair "ab", "c" and "a", "bc" has the same letters in the same order, so a comparison that
  // left out the line breaks would take them for equal.
  const Case cases[] = {
      {"blanks at the ends of lines", {"ab", "c"}, {"ab  ", "c "}, false},
      {"empty lines at the end", {"ab"}, {"ab", "", "   "}, false},
      {"only blanks, and nothing stored", {}, {"   ", ""}, false},
      {"the same text broken elsewhere", {"ab", "c"}, {"a", "bc"}, true},
      {"an empty line inside", {"a", "b"}, {"a", "", "b"}, true},
      {"a blank taken out inside a line", {"a b"}, {"ab"}, true},
      {"a blank in front", {"a"}, {" a"}, true},
      {"text where there was none", {}, {"x"}, true},
  };
  Harness h;
  h.Start();
  const auto set = [&h](const std::vector<std::string>& lines) {
    tarvex::AllocateDocument(h.doc, h.doc.capacity);
    for (size_t i = 0; i < lines.size(); ++i) h.doc.lines[i + 1] = lines[i];
    // A document has at least one line, so an empty list stands for a single empty line.
    h.doc.lineCount = std::max(static_cast<int>(lines.size()), 1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(c.stored);
    // Makes the text just set the one to compare with. The second text then goes in behind the
    // program's back, so the result depends on the two texts alone and not on any keys.
    tarvex::NoteDocumentStored(h.p, "");
    set(c.now);
    EXPECT_EQ(tarvex::DocumentModified(h.p), c.modified);
  }
}

TEST(Signals, AScriptedSignalEndsTheRunWhereverTheProgramWaits) {
  struct Case {
    std::string_view name;
    std::string script;
    int signal;
  };
  // The box offers the name of the loaded document, a path in a temporary directory. There must be
  // at least as many Bksp as it has characters, or the rest would stay in front of the name typed
  // next.
  std::string erase;  // empties the name box
  for (int i = 0; i < 80; ++i) erase += "Bksp ";
  const Case cases[] = {
      {"editing", "Signal-HUP", SIGHUP},
      {"in a menu", "Esc O Signal-TERM", SIGTERM},
      {"in the name box", "Esc O F S Signal-INT", SIGINT},
      {"in an error box", "Esc O F S " + erase + "/NODIR/X.TXT Enter Signal-QUIT", SIGQUIT},
      {"in the quit dialogue", "Esc Q Signal-USR1", SIGUSR1},
      {"in the character picker", "F2 Signal-PIPE", SIGPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded f;
    f.h.Type("X");
    const std::string before = tarvex::RecoveryBytes(f.h.p);
    // Zero is no signal's number, so a run that ends without the exception fails the comparison
    // below.
    int caught = 0;
    try {
      // The keys behind the signal would change the text if they were still read; the bytes
      // compared below show that they were not.
      f.h.Run(c.script + " Z Z Enter");
    } catch (const console::Terminated& ended) {
      caught = ended.signal();
    }
    EXPECT_EQ(caught, c.signal);
    EXPECT_EQ(tarvex::RecoveryBytes(f.h.p), before) << "keys after the signal were acted on";
    // Every later key wait reports it again: the program is ending.
    EXPECT_THROW(f.h.Run(""), console::Terminated);
  }
}

TEST(RecoveryFile, BesideTheDocumentByteForByteAndNeverOverAnExistingFile) {
  Loaded f;
  // Typed at column 5, the X lands behind the four characters of the first line, as the expected
  // bytes show.
  f.h.Type("X");
  const std::string expected = "caf\x82X\r\ntwo\x14\x05\x14 bold\r\n\r\nlast\r\n";
  ASSERT_EQ(tarvex::RecoveryBytes(f.h.p), expected);
  // The name was typed in capitals on the command line; the file beside it has the name found on disk.
  ASSERT_EQ(f.h.session.storedName, Loaded::Upper(f.path));

  // A dangling symlink takes the first name: it is neither followed nor replaced.
  ASSERT_EQ(symlink(f.h.dir.File("elsewhere").c_str(), f.h.dir.File("doc.txt.SAV").c_str()), 0);
  // Taken after the link was made, so the link counts as one of the names that must still be there
  // after each save.
  std::set<std::string> listing = Listing(f.h.dir.path());
  // The link holds the plain .SAV name, so the first save takes number 1. That file then exists,
  // and the second save has to go on to number 2.
  const std::string names[] = {"doc.txt.SAV.1", "doc.txt.SAV.2"};
  for (const std::string& name : names) {
    const tarvex::RecoveryOutcome outcome = tarvex::SaveForRecovery(f.h.p);
    EXPECT_TRUE(outcome.needed);
    EXPECT_EQ(outcome.path, f.h.dir.File(name));
    EXPECT_EQ(f.h.dir.Read(name), expected);
    EXPECT_EQ(tarvex::RecoveryMessage(outcome), "tarvex: the unsaved changes were written to " + f.h.dir.File(name));
    listing.insert(name);
    // Exactly one new name for each save: a temporary file left behind or a lost link would show
    // here.
    EXPECT_EQ(Listing(f.h.dir.path()), listing) << "a file besides the recovery file was left";
  }
  // The link's target would exist had the save written through the link.
  EXPECT_FALSE(fs::exists(f.h.dir.File("elsewhere")));
  EXPECT_EQ(f.h.dir.Read("doc.txt"), kDocument);
  // The mask below drops the file type bits and keeps the permissions: reading and writing for the
  // owner, nothing for others.
  struct stat st {};
  ASSERT_EQ(stat(f.h.dir.File("doc.txt.SAV.1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the changes may be private";
}

TEST(RecoveryFile, AnUnchangedDocumentWritesNothing) {
  Loaded f;
  // The moves pad lines with blanks up to the margin, so this also shows that padding alone leads
  // to no recovery file.
  f.h.Run("Down End Up");
  const std::set<std::string> before = Listing(f.h.dir.path());
  const tarvex::RecoveryOutcome outcome = tarvex::SaveForRecovery(f.h.p);
  EXPECT_FALSE(outcome.needed);
  EXPECT_TRUE(outcome.path.empty());
  EXPECT_EQ(tarvex::RecoveryMessage(outcome), "");
  EXPECT_EQ(Listing(f.h.dir.path()), before);
  // The other places are only for when the document's own directory fails, so the home directory
  // must be empty as well.
  EXPECT_TRUE(Listing(f.home.path()).empty());
}

TEST(RecoveryFile, Names) {
  // The first try has no number; later tries add theirs after the suffix.
  EXPECT_EQ(tarvex::RecoveryName("a/DOC.TXT", 0), "a/DOC.TXT.SAV");
  EXPECT_EQ(tarvex::RecoveryName("TARVEX", 12), "TARVEX.SAV.12");

  testing_support::TempDir dir;
  fs::create_directory(dir.File("letters"));
  // The names on disk are in lower case, while some cases below ask for them in capitals.
  dir.Write("letters/dear.txt", "x");
  struct Case {
    std::string stored;
    std::string home;
    std::string temporary;
    std::vector<std::string> bases;
  };
  // The first base is the document's own place, then come its file name in the home and in the
  // temporary directory. An empty directory is left out, and one ending in a slash gets no second
  // slash. The parts of a path that exist take their spelling from the disk: /LETTERS/NEW.TXT
  // becomes letters/NEW.TXT, the new file keeping its capitals. A name that ends in a slash falls
  // back to TARVEX.
  const Case cases[] = {
      {"", "/home/u", "/tmp", {"TARVEX", "/home/u/TARVEX", "/tmp/TARVEX"}},
      {"", "/home/u/", "/var/tmp/", {"TARVEX", "/home/u/TARVEX", "/var/tmp/TARVEX"}},
      {"", "", "", {"TARVEX"}},
      {"", "", "/tmp", {"TARVEX", "/tmp/TARVEX"}},
      {"DOC.TXT", "/h", "/t", {"DOC.TXT", "/h/DOC.TXT", "/t/DOC.TXT"}},
      {dir.path() + "\\LETTERS\\DEAR.TXT", "/h", "/t", {dir.File("letters/dear.txt"), "/h/dear.txt", "/t/dear.txt"}},
      {dir.path() + "/LETTERS/NEW.TXT", "/h", "", {dir.File("letters/NEW.TXT"), "/h/NEW.TXT"}},
      {dir.path() + "/letters/", "/h", "/t", {dir.File("letters/TARVEX"), "/h/TARVEX", "/t/TARVEX"}},
      // A directory is tried once.
      {"/h/DOC.TXT", "/h", "/h/", {"/h/DOC.TXT"}},
      {"DOC.TXT", "/tmp", "/tmp", {"DOC.TXT", "/tmp/DOC.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " | " + c.home + " | " + c.temporary);
    EXPECT_EQ(tarvex::RecoveryBases(c.stored, c.home, c.temporary), c.bases);
  }
  EXPECT_EQ(tarvex::RecoveryTemporaryDirectory(console::Environment::Fixed({{"TMPDIR", "/scratch"}})), "/scratch");
  // A variable set to nothing counts as one that is not set.
  EXPECT_EQ(tarvex::RecoveryTemporaryDirectory(console::Environment::Fixed({{"TMPDIR", ""}})), "/tmp");
  EXPECT_EQ(tarvex::RecoveryTemporaryDirectory(console::Environment::Fixed({})), "/tmp");
}

TEST(RecoveryFile, WithoutANameInTheCurrentDirectoryThenTheHomeDirectoryThenTheTemporaryOne) {
  struct Case {
    std::string_view name;
    std::string_view load;  // the document's file, under the test directory; empty: no name
    bool homeSet;
    bool temporarySet;       // $TMPDIR names a directory (else one that does not exist)
    // The place where the file must end up, given that the places before it cannot be used.
    std::string_view where;  // "here", "home", "temporary" or "" (nowhere)
  };
  const Case cases[] = {
      {"no name", "", true, true, "here"},
      {"a directory that does not exist", "nodir/NEW.TXT", true, true, "home"},
      {"a file in place of the directory", "plain/NEW.TXT", true, true, "home"},
      {"no home directory", "nodir/NEW.TXT", false, true, "temporary"},
      {"no place at all", "nodir/NEW.TXT", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir home;
    testing_support::TempDir temporary;
    // TMPDIR is set in every case. Without it the program would fall back to /tmp, which normally
    // exists, and the case with no place at all would write there.
    std::map<std::string, std::string> vars{{"TMPDIR", c.temporarySet ? temporary.path() : temporary.File("none")}};
    if (c.homeSet) vars["HOME"] = home.path();
    Harness h(kPlainConfig, vars);
    // A document without a name is written to the current directory, so the test moves into its
    // own directory first.
    testing_support::InDirectory here(h.dir.path());
    ASSERT_TRUE(here.entered());
    h.dir.Write("plain", "a file");
    h.Start();
    // The load fails because the file's directory is missing or is a plain file, but the document
    // keeps the name, and the recovery file is called after it.
    if (!c.load.empty()) {
      h.con.Keys("Esc");  // closes the error box
      tarvex::LoadText(h.p, h.dir.File(c.load));
    }
    h.Type("kept");
    const tarvex::RecoveryOutcome outcome = tarvex::SaveForRecovery(h.p);
    EXPECT_TRUE(outcome.needed);
    const std::string file = c.load.empty() ? "TARVEX.SAV" : "NEW.TXT.SAV";
    if (c.where == "here") {
      EXPECT_EQ(outcome.path, h.dir.File(file)) << "the line names the file in full";
      EXPECT_EQ(h.dir.Read(file), "kept\r\n");
    } else if (c.where == "home") {
      EXPECT_EQ(outcome.path, home.File(file));
      EXPECT_EQ(home.Read(file), "kept\r\n");
    } else if (c.where == "temporary") {
      EXPECT_EQ(outcome.path, temporary.File(file));
      EXPECT_EQ(temporary.Read(file), "kept\r\n");
      // Only this place adds the hint, since files in a temporary directory may not last.
      EXPECT_EQ(tarvex::RecoveryMessage(outcome), "tarvex: the unsaved changes were written to " + temporary.File(file) +
                                                      " (a temporary directory: move the file elsewhere)");
    } else {
      EXPECT_EQ(outcome.path, "");
      // In this case the document's directory and the temporary one are both missing and there is
      // no home, so the reason given is ENOENT.
      EXPECT_EQ(tarvex::RecoveryMessage(outcome),
                std::string("tarvex: the unsaved changes could not be written anywhere: ") + std::strerror(ENOENT));
    }
  }
}

TEST(RecoveryFile, AWriteThatFailsLeavesNoPartFileAndTriesTheNextPlace) {
  // A file size limit of 8 bytes: the document does not fit anywhere.
  Loaded f;
  f.h.Type("X");
  const std::set<std::string> before = Listing(f.h.dir.path());
  // The limit holds for the whole process and, once the hard limit is lowered, cannot normally be
  // raised again, so it is set in a child. The child's exit code tells the outcomes apart.
  EXPECT_EQ(testing_support::InChild(testing_support::RunAs::Self,
                                     [&] {
                                       // By default this signal ends a process that writes past
                                       // the limit. Ignored, the write fails with EFBIG instead,
                                       // which is the error the program has to handle.
                                       signal(SIGXFSZ, SIG_IGN);
                                       struct rlimit limit {
                                         8, 8
                                       };
                                       if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 9;
                                       const tarvex::RecoveryOutcome outcome = tarvex::SaveForRecovery(f.h.p);
                                       // Code 1 means a place was reported as written, 2 that the
                                       // error was another one, 9 that the limit could not be set.
                                       if (!outcome.path.empty()) return 1;
                                       return outcome.error == EFBIG ? 0 : 2;
                                     }),
            0);
  // The first line alone takes 7 bytes, so some of the text fits under the limit before a write
  // fails. Whatever was begun must be gone again in all three places.
  EXPECT_EQ(Listing(f.h.dir.path()), before);
  EXPECT_TRUE(Listing(f.home.path()).empty());
  EXPECT_TRUE(Listing(f.temporary.path()).empty());
}

// A name from outside reaches standard error: its control bytes must not act on the terminal.
TEST(RecoveryFile, TheLineShowsControlBytesInTheNameVisibly) {
  Loaded f;
  f.h.con.Keys("Esc");  // closes the error box of the load: the file is new
  // The name holds escape and bell bytes, which a file name may contain; a terminal that received
  // them would act on them.
  tarvex::LoadText(f.h.p, f.h.dir.File("\x1b]0;PWNED\a\x1b[2J.TXT"));
  f.h.Type("x");
  const tarvex::RecoveryOutcome outcome = tarvex::SaveForRecovery(f.h.p);
  EXPECT_EQ(outcome.path, f.h.dir.File("\x1b]0;PWNED\a\x1b[2J.TXT.SAV")) << "the file keeps its name";
  // Each control byte is shown as four printable characters: the escape as \x1b and the bell as
  // \x07. The path in the outcome keeps the real bytes.
  EXPECT_EQ(tarvex::RecoveryMessage(outcome),
            "tarvex: the unsaved changes were written to " + f.h.dir.path() + "/\\x1b]0;PWNED\\x07\\x1b[2J.TXT.SAV");
}

}  // namespace
}  // namespace tarvex_test
