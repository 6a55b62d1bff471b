// Two programs on one file: the lock that tells the second one, and the question before a save loses what the
// other one wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "console/platform/edit_lock.h"
#include "tarvex/core/changes.h"
#include "tarvex/menus/document_lock.h"
#include "tests/support/child_process.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

namespace fs = std::filesystem;
using testing_support::DeadPid;

constexpr std::string_view kChanged = "File on disk has changed. Overwrite? Y/N";
// Eleven bytes on disk. The loaded document holds the line without its CR LF and a save writes
// them back, so the tests compare doc.lines[1] with "Dear Sir," and the file with the same text
// plus "\r\n".
constexpr std::string_view kLetter = "Dear Sir,\r\n";

// True while the question box is on the screen: its top left corner is at row 17, column 5, the
// caption is set into the top border from column 7, and the question stands in the row below. Only
// as many cells as each text is long are compared, so what follows them is not checked.
bool Asks(const Harness& h, std::string_view caption, std::string_view question) {
  return h.Text(17, 5, 1) == "\xc9" && h.Text(17, 7, static_cast<int>(caption.size())) == caption &&
         h.Text(18, 7, static_cast<int>(question.size())) == question;
}
bool FileMenuShown(const Harness& h) { return h.Text(8, 40, 6) == " File "; }

// The hidden files of a directory: the locks (and anything left behind).
std::set<std::string> Hidden(const std::string& dir) {
  // A sorted set, because the order in which a directory is listed is not fixed. The iterator
  // leaves out "." and "..", so an empty set means that no hidden file at all is there.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".")) names.insert(name);
  }
  return names;
}

// Two programs that have loaded LETTER.TXT, each with a change: "Dear Sir, A" and "Dear Sir, B".
struct TwoEditors {
  // Both load before either one types, so each starts from the same bytes on disk. End puts the
  // cursor behind "Dear Sir," for the text typed next. Both run in this one process, and b gets no
  // key to answer a question about a file in use: the tests count on it loading without one.
  TwoEditors() {
    letter = a.dir.Write("LETTER.TXT", kLetter);
    a.Start("Space End", letter);
    b.Start("Space End", letter);
    a.Type(" A");
    b.Type(" B");
  }
  // The file lies in a's directory, and b reaches it by its full path. Tests therefore read the
  // result through a.dir, also after a save by b. Members are built in this order before the
  // constructor's body runs, and b is destroyed before a.
  Harness a{"SMODE= 3\r\n"};
  Harness b{"SMODE= 3\r\n"};
  std::string letter;
};

TEST(TwoEditors, TheSecondSaveAsksBeforeItReplacesWhatTheFirstSaved) {
  struct Case {
    std::string_view keys;  // B's save, and the answer to the question
    bool replaced;
    bool ended;
  };
  // The last word of the keys must be the answer, since the loop below cuts it off. Small and
  // capital letters take turns over the two ways to save, the File menu and the Quit dialogue.
  const Case cases[] = {
      {"Esc O F S Enter n", false, false}, {"Esc O F S Enter Esc", false, false},
      {"Esc O F S Enter y", true, false},  {"Esc Q y Enter N", false, false},
      {"Esc Q y Enter Esc", false, false}, {"Esc Q y Enter Y", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string keys(c.keys);
    // A question cannot be resumed once the keys run out: up to it, then all of them again.
    for (const bool answered : {false, true}) {
      // A new pair for each round, as the save by A changes the file. For "Esc Q y Enter N" the
      // first round plays "Esc Q y Enter" and stops at the question, and the second plays all five
      // keys.
      TwoEditors two;
      two.a.Run("Esc O F S Enter");
      EXPECT_FALSE(Asks(two.a, " Save Text ", kChanged)) << "A's own file, as A loaded it";
      ASSERT_EQ(two.a.dir.Read("LETTER.TXT"), "Dear Sir, A\r\n");
      two.b.Run(answered ? keys : keys.substr(0, keys.rfind(' ')));
      // Holds before the answer and after each one: neither the question nor the save touches B's
      // text in memory.
      EXPECT_EQ(two.b.doc.lines[1], "Dear Sir, B");
      if (!answered) {
        EXPECT_TRUE(Asks(two.b, " Save Text ", kChanged));
        EXPECT_EQ(two.a.dir.Read("LETTER.TXT"), "Dear Sir, A\r\n") << "nothing written before the answer";
        continue;
      }
      EXPECT_EQ(two.a.dir.Read("LETTER.TXT"), c.replaced ? "Dear Sir, B\r\n" : "Dear Sir, A\r\n");
      EXPECT_EQ(two.b.session.quit, c.ended);
      EXPECT_EQ(tarvex::DocumentModified(two.b.p), !c.replaced);
      // Only the saves begun in the File menu go back to it. A declined save from the Quit
      // dialogue is checked just by the session not having ended.
      if (!c.replaced && c.keys.starts_with("Esc O")) {
        EXPECT_TRUE(FileMenuShown(two.b)) << "declined: the File menu again";
      }
    }
  }
}

// What counts is the content, not the time stamp or which file is there: a touch, an equal copy
// renamed into place and a file that is gone all save without a question.
TEST(TwoEditors, OnlyAChangedContentAsks) {
  struct Case {
    std::string name;
    std::function<void(const std::string&)> between;  // done to the file after the load
    bool asks;
  };
  // The mode decides the case: "wb" starts an empty file, while "r+b" writes over the first bytes
  // and keeps the rest. "Dear Mrs," is 9 bytes like "Dear Sir,", so the line end stays and the
  // size is still 11. A failed ASSERT_NE leaves only this lambda; the test itself runs on.
  const auto write = [](const std::string& path, const char* mode, const char* text) {
    FILE* f = fopen(path.c_str(), mode);
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"a touch", [](const std::string& path) { utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }, false},
      {"the same bytes in a new file in its place",
       [&](const std::string& path) {
         write(path + ".new", "wb", "Dear Sir,\r\n");
         fs::rename(path + ".new", path);
       },
       false},
      {"removed", [](const std::string& path) { fs::remove(path); }, false},
      {"other bytes of the same size", [&](const std::string& path) { write(path, "r+b", "Dear Mrs,"); }, true},
      {"a longer text", [](const std::string& path) { fs::resize_file(path, 100); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n");
    const std::string letter = h.dir.Write("LETTER.TXT", kLetter);
    // Written long ago: any write now gives it another time, whatever the resolution of the clock.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    // Set before the load, so that the old time is the one the file has when the program first
    // reads it. Set later, it would itself be a change made behind the program's back.
    ASSERT_EQ(utimensat(AT_FDCWD, letter.c_str(), past, 0), 0);
    h.Start("Space End", letter);
    h.Type(" mine");
    // Runs after the load and the typing but before the save, where another program's write would
    // fall.
    c.between(letter);
    h.Run("Esc O F S Enter");
    EXPECT_EQ(Asks(h, " Save Text ", kChanged), c.asks);
    if (!c.asks) {
      EXPECT_EQ(h.dir.Read("LETTER.TXT"), "Dear Sir, mine\r\n");
    }
  }
}

TEST(TwoEditors, TheDocumentsOwnSavesNeverAsk) {
  // Each save of these is this program's own, over a file it wrote last; the last one must not ask either.
  struct Case {
    std::string name;
    std::string_view keys;
  };
  // The Q between the saves is no command: the first save has closed the menus, so it is typed
  // into the text. That gives the second save a change to write and turns "mine" into "mineQ" in
  // the checks below.
  const Case cases[] = {
      {"Save text twice", "Esc O F S Enter Q Esc O F S Enter"},
      {"ASCII Save over the file loaded, then Save text", "Esc O F A Enter Q Esc O F S Enter"},
      {"Save text, then ASCII Save", "Esc O F S Enter Q Esc O F A Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("SMODE= 3\r\n");
    const std::string letter = h.dir.Write("LETTER.TXT", kLetter);
    h.Start("Space End", letter);
    h.Type(" mine");
    h.Run(c.keys);
    EXPECT_FALSE(FileMenuShown(h)) << "saved at once, the menus closed";
    EXPECT_EQ(h.doc.lines[1], "Dear Sir, mineQ");
    EXPECT_EQ(h.dir.Read("LETTER.TXT"), "Dear Sir, mineQ\r\n");
  }
}

TEST(TwoEditors, ASCIISaveAsksWhenItsFileWasChangedSince) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Type("plain");
  const std::string plain = h.dir.File("PLAIN.TXT");
  h.con.Keys("Esc O F A");
  // The document has no name yet, so the box needs no clearing here. The second ASCII Save below
  // gives only Enter and so takes the name this one left in the box.
  h.con.Text(plain);
  h.Run("Enter");
  ASSERT_EQ(h.dir.Read("PLAIN.TXT"), "plain\r\n");
  h.dir.Write("PLAIN.TXT", "someone else's\r\n");
  h.Run("Esc O F A Enter");
  EXPECT_TRUE(Asks(h, " ASCII Save ", kChanged));
  h.Run("n");
  EXPECT_EQ(h.dir.Read("PLAIN.TXT"), "someone else's\r\n");
}

TEST(DocumentLock, TheLockFollowsTheDocumentsFileAndGoesAtTheEnd) {
  const std::string line = console::LockLine(console::ThisProcess());
  Harness h("SMODE= 3\r\n");
  const std::string letter = h.dir.Write("letter.txt", kLetter);
  h.dir.Write("other.txt", "other\r\n");
  h.Start("Space", h.dir.File("LETTER.TXT"));  // found whatever its case; the lock under its name on disk
  EXPECT_EQ(Hidden(h.dir.path()), std::set<std::string>{".letter.txt.tvlock"});
  EXPECT_EQ(h.dir.Read(".letter.txt.tvlock"), line);

  // Nothing has been typed since the load, so no question about changes comes first and the keys
  // lead straight to the name box. It holds the current name, which the backspaces remove before
  // the new path is typed.
  h.con.Keys("Esc O F L");
  for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
  h.con.Text(h.dir.File("other.txt"));
  h.Run("Enter");
  ASSERT_EQ(h.doc.lines[1], "other");
  EXPECT_EQ(Hidden(h.dir.path()), std::set<std::string>{".other.txt.tvlock"}) << "the file left is free again";

  h.con.Keys("Esc O F A");  // ASCII Save: the document stays on its file
  for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
  h.con.Text(h.dir.File("plain.txt"));
  h.Run("Enter");
  EXPECT_EQ(Hidden(h.dir.path()), std::set<std::string>{".other.txt.tvlock"});

  h.con.Keys("Esc O F S");  // saved under another name: the lock moves with it
  for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
  h.con.Text(h.dir.File("new.txt"));
  h.Run("Enter");
  EXPECT_EQ(Hidden(h.dir.path()), std::set<std::string>{".new.txt.tvlock"});

  h.Run("Esc Q n");
  ASSERT_TRUE(h.session.quit);
  EXPECT_TRUE(Hidden(h.dir.path()).empty());

  // A new file named at start-up is locked too, and ReleaseDocumentLock (every other way out) removes it.
  Harness fresh("SMODE= 3\r\n");
  // No such file is on disk, so the lock takes the name as given, in capitals, unlike letter.txt
  // above, where the name on disk counted.
  fresh.Start("Space", fresh.dir.File("NEW.TXT"));
  EXPECT_EQ(fresh.dir.Read(".NEW.TXT.tvlock"), line);
  tarvex::ReleaseDocumentLock(fresh.p);
  EXPECT_TRUE(Hidden(fresh.dir.path()).empty());
}

TEST(DocumentLock, AFileAnotherRunningProgramHasOpenAsksFirst) {
  const console::LockOwner self = console::ThisProcess();
  // The end of a lock line up to the process number, with its space: "bob" + here + "123\n" reads
  // "bob@host 123" for a host named "host". With this host's name in it, the number can be looked
  // up among the processes running here.
  const std::string here = "@" + self.host + " ";
  struct Case {
    std::string name;
    std::string lock;      // the other program's lock; a directory for "-"
    std::string question;  // empty: none, the lock is taken over
    bool exists = true;    // LETTER.TXT is there; else a new file of that name, which the other program has open
  };
  // The parent of this test is certain to be running, and DeadPid gives a process that has ended.
  // The long names show how the question is kept short: a user name is cut to 16 characters and a
  // "~", and a host loses its domain. The first then comes to 16 + 17 + 15 + 17 = 65 characters,
  // the limit checked below.
  const Case cases[] = {
      {"another host", "ann@elsewhere 4242\n", "Being edited by ann@elsewhere (pid 4242). Open anyway? Y/N"},
      {"a running process here", "bob" + here + std::to_string(getppid()) + "\n",
       "Being edited by bob@" + self.host + " (pid " + std::to_string(getppid()) + "). Open anyway? Y/N"},
      {"a long name", "averyveryverylongusername@host.example.org 4194304\n",
       "Being edited by averyveryverylon~ (pid 4194304). Open anyway? Y/N"},
      {"a long host", "ann@workstation7.example.org 77\n",
       "Being edited by ann@workstation7 (pid 77). Open anyway? Y/N"},
      {"a lock that cannot be read", "-", "Being edited by another program. Open anyway? Y/N"},
      {"a process here that has ended", "bob" + here + std::to_string(DeadPid()) + "\n", ""},
      {"a new file", "ann@elsewhere 9\n", "Being edited by ann@elsewhere (pid 9). Open anyway? Y/N", false},
  };
  for (const Case& c : cases) {
    // Up to the question (where the keys run out), then with each answer.
    for (std::string_view answer : {"", "N", "Esc", "Y"}) {
      SCOPED_TRACE(c.name + ", " + std::string(answer));
      Harness h("SMODE= 3\r\n");
      const std::string letter = c.exists ? h.dir.Write("LETTER.TXT", kLetter) : h.dir.File("LETTER.TXT");
      if (c.lock == "-")
        fs::create_directory(h.dir.File(".LETTER.TXT.tvlock"));
      else
        h.dir.Write(".LETTER.TXT.tvlock", c.lock);
      // With an empty answer the keys end at the question; otherwise the answer is the next key.
      h.Start("Space " + std::string(answer), letter);
      if (c.question.empty()) {
        EXPECT_EQ(h.doc.lines[1], "Dear Sir,") << "no question";
        EXPECT_EQ(h.dir.Read(".LETTER.TXT.tvlock"), console::LockLine(self)) << "taken over";
        // Without a question there is nothing to answer, so the first round is enough for this
        // case.
        break;
      }
      if (answer.empty()) {
        EXPECT_TRUE(Asks(h, " Load Text ", c.question)) << h.Row(18);
        // The text begins at column 7, so 65 characters end at column 71, short of the right
        // border at column 75.
        EXPECT_LE(c.question.size(), 65u);
        EXPECT_EQ(h.Text(18, 75, 1), "\xba") << "the box stays whole";
        continue;
      }
      const bool opened = answer == "Y";
      // A new file opened with Y and a file refused with N both leave the first line empty. The
      // "New file" message in the next check tells them apart.
      EXPECT_EQ(h.doc.lines[1], opened && c.exists ? "Dear Sir," : "");
      EXPECT_EQ(h.Text(2, 24, 8) == "New file", opened && !c.exists);
      EXPECT_EQ(h.session.loadName, letter) << "the name stays for a later save or load";
      h.Run("Esc Q n");
      ASSERT_TRUE(h.session.quit);
      // Also after Y: the program then edits without a lock of its own, and ending must neither
      // replace nor remove the one it found. A directory in the lock's place has no text to
      // compare.
      if (c.lock != "-") {
        EXPECT_EQ(h.dir.Read(".LETTER.TXT.tvlock"), c.lock) << "the other program's lock, as it was";
      }
    }
  }
}

TEST(DocumentLock, LoadTextOfAFileInUseAsksAndNKeepsTheDocumentAndItsLock) {
  for (std::string_view answer : {"", "N", "Y"}) {
    SCOPED_TRACE(answer);
    Harness h("SMODE= 3\r\n");
    const std::string mine = h.dir.Write("mine.txt", "my text\r\n");
    h.dir.Write("theirs.txt", "their text\r\n");
    h.dir.Write(".theirs.txt.tvlock", "ann@elsewhere 4242\n");
    h.Start("Space", mine);
    h.con.Keys("Esc O F L");
    for (int i = 0; i < 80; ++i) h.con.Push(console::Char(8));
    h.con.Text(h.dir.File("theirs.txt"));
    h.Run("Enter " + std::string(answer));
    if (answer.empty()) {
      EXPECT_TRUE(Asks(h, " Load Text ", "Being edited by ann@elsewhere (pid 4242). Open anyway? Y/N"));
      continue;
    }
    const bool opened = answer == "Y";
    EXPECT_EQ(h.doc.lines[1], opened ? "their text" : "my text");
    EXPECT_EQ(FileMenuShown(h), !opened);
    // The program's own lock goes only when the other file is really opened. After N the old
    // document is still being edited and must stay locked.
    EXPECT_EQ(fs::exists(h.dir.File(".mine.txt.tvlock")), !opened);
    EXPECT_EQ(h.dir.Read(".theirs.txt.tvlock"), "ann@elsewhere 4242\n");
  }
}

TEST(DocumentLock, WhereNoLockCanBeWrittenTheFileOpensWithoutOne) {
  Harness h("SMODE= 3\r\n");
  const std::string ro = h.dir.File("ro");
  fs::create_directory(ro);
  // Written while the directory still allows it; the chmod to 0555 below stops new files but still
  // lets the directory be listed and the letter be read.
  const std::string letter = h.dir.Write("ro/LETTER.TXT", kLetter);
  ASSERT_EQ(chmod(h.dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(ro.c_str(), 0555), 0);
  // Run as another user because permission bits do not hold root back. That user must get through
  // the run's directory, hence the 0755 above. The child reports through its exit status, as a
  // failed EXPECT inside it would not reach this process.
  const int status = testing_support::InChild(testing_support::RunAs::Nobody, [&] {
    h.Start("Space", letter);
    if (h.doc.lines[1] != "Dear Sir,") return 1;
    if (h.Text(17, 5, 1) == "\xc9") return 2;
    if (!Hidden(ro).empty()) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0) << "1 not loaded, 2 a box shown, 3 a lock made";
}

}  // namespace
}  // namespace tarvex_test
