// Loading and saving documents as DOS text files.
#include "tarvex/menus/file_commands.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/pure/headless.h"
#include "tarvex/core/changes.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/support/child_process.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::string_view kLoadMessage = "Error trying to load file ";
constexpr std::string_view kSaveMessage = "Error trying to save file ";
// The byte that both opens and closes a code inside a line.
constexpr char kMarker = 20;

using testing_support::InChild;
using testing_support::IsRoot;
using testing_support::kNobody;
using testing_support::RunAs;

// A File-mode run (window rows 16 to 22) that records the message row of every error box shown.
class FileCommands : public ::testing::Test {
 protected:
  // The hook is set only after the start, so nothing shown during start-up is counted. Row 19 is
  // where an error box has its message.
  explicit FileCommands(std::string config = "") : h("SMODE= 2\r\n" + config) {
    h.Start();
    h.con.onShow = [this](const console::Screen& s) { shown.push_back(s.Row(19)); };
  }

  // True when an error box showed `message` (and only one box was shown).
  bool Showed(std::string_view message) const {
    return shown.size() == 1 && shown[0].find(message) != std::string::npos;
  }
  // Writes straight into the store from index 1. The cursor, the screen and lines past the new end
  // stay as they were, so a test that needs them right must set or repaint them itself.
  void SetDocument(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) h.doc.lines[i + 1] = lines[i];
    h.doc.lineCount = static_cast<int>(lines.size());
  }
  std::vector<std::string> DocLines() const {
    return {h.doc.lines.begin() + 1, h.doc.lines.begin() + 1 + h.doc.lineCount};
  }
  // Every entry of a directory, hidden ones (temporaries) included.
  static std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  // A save that must fail, checked in the child: bit 1 it returned true, bit 2 the document changed, bit 4
  // the message did not show. `save` is SaveText or AsciiSave.
  int FailingSave(bool (*save)(tarvex::Program&, const std::string&), const std::string& name) {
    // The child has its own copy of the harness and can report back only through its exit status,
    // hence the bits: 5 would mean that the save returned true and showed no message. Esc is
    // queued beforehand to close the box.
    const std::vector<std::string> before = DocLines();
    h.con.Keys("Esc");
    int bits = 0;
    if (save(h.p, name)) bits |= 1;
    if (DocLines() != before) bits |= 2;
    if (!Showed(kSaveMessage)) bits |= 4;
    return bits;
  }

  Harness h;
  // Grows through the whole test, so a loop that expects one box for each case has to clear it
  // first.
  std::vector<std::string> shown;
};

// Code(24, "027,045") gives the marker, byte 24, the seven payload characters and the marker
// again.
std::string Code(char code, std::string_view payload = "") {
  return std::string(1, kMarker) + code + std::string(payload) + kMarker;
}

TEST_F(FileCommands, LineEndsCodesAndEndOfFile) {
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // These two codes are the bytes 13 and 10 between markers. A reader that split at every CR or LF
  // would cut them in half.
  const std::string elite = Code(13), sup = Code(10);
  // \x14 is the marker. In "x\x14\r\n\x14y" the CR follows an opening marker, but the byte after
  // it is LF and not a marker, so the line ends there.
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"no end on the last line", "one\r\ntwo", {"one", "two"}},
      {"an empty last line", "a\r\n\r\n", {"a", ""}},
      {"one empty line", "\r\n", {""}},
      {"lone CR", "one\rtwo\r\rx", {"one", "two", "", "x"}},
      {"lone LF", "one\ntwo\n\nx\n", {"one", "two", "", "x"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"byte 26 ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"byte 26 after a line end", "one\r\n\x1A\r\nmore", {"one"}},
      {"NUL and 0xFF kept", "a\0b\xFF\r\n\0\r\n"s, {"a\0b\xFF"s, "\0"s}},
      {"elite off and superscript on inside codes", "x" + elite + "y" + sup + "\r\n" + sup + elite + "\r\n",
       {"x" + elite + "y" + sup, sup + elite}},
      {"after a closing marker CR ends the line", "x" + Code(1) + "\r" + Code(2), {"x" + Code(1), Code(2)}},
      {"CR LF after an opening marker ends the line", "x\x14\r\n\x14y", {"x\x14", "\x14y"}},
      {"CR after an opening marker at the end", "x\x14\r", {"x\x14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDocument({"old 1", "old 2", "old 3", "old 4", "old 5"});
    h.dir.Write("doc.txt", c.bytes);
    tarvex::LoadText(h.p, h.dir.File("doc.txt"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(DocLines(), c.lines);
    EXPECT_EQ(h.doc.lines[5], "") << "the old document is gone";
    EXPECT_EQ(tarvex::DocumentLines(c.bytes), c.lines);
  }
}

TEST_F(FileCommands, EveryCodeSurvivesASaveAndALoad) {
  std::vector<std::string> lines;
  std::string all;
  for (int code = 1; code <= 32; ++code) {
    // 20 is the marker itself and 26 ends the file, so neither can stand inside a code.
    if (code == 20 || code == 26) continue;
    // Codes 24 and 32 carry a text of numbers, 28 to 31 a single number, and the rest nothing.
    std::string payload = code == 24 || code == 32 ? "027,045" : code >= 28 && code <= 31 ? "007" : "";
    const std::string one = Code(static_cast<char>(code), payload);
    lines.push_back("a" + one + "b");
    // Here the closing marker touches the CR of the line end, which must still be taken as a line
    // end.
    lines.push_back(one);  // the code is the whole line
    all += one;
  }
  // The 30 codes end to end, so each closing marker is followed directly by an opening one.
  lines.push_back(all);
  lines.push_back("");
  SetDocument(lines);

  ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("codes.txt")));
  std::string want;
  // The last line gets its CR LF too, and the codes go to the file byte for byte.
  for (const std::string& line : lines) want += line + "\r\n";
  EXPECT_EQ(h.dir.Read("codes.txt"), want);

  SetDocument({"something else"});
  tarvex::LoadText(h.p, h.dir.File("codes.txt"));
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(h.doc.lineCount, static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(h.doc.lines[i + 1], lines[i]);
  }
  EXPECT_EQ(h.Text(16, 2, 2), "ab");  // repainted: the first line's code takes no column
  EXPECT_EQ(h.Text(17, 2, 1), " ");
}

TEST_F(FileCommands, NothingToReadLeavesOneEmptyLineAndTheMessage) {
  // A missing file, an empty one, one that ends at its first byte and one in a missing directory
  // must all come out the same.
  const std::string cases[] = {"missing.txt", "empty.txt", "eof.txt", "nodir/missing.txt"};
  h.dir.Write("empty.txt", "");
  h.dir.Write("eof.txt", "\x1Atext after it\r\n");
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    shown.clear();
    SetDocument({"old text", "more old text"});
    h.cursor.currentLine = 2;
    h.cursor.cursorPos = h.cursor.cursorCol = 9;
    // Paints the old text first, so that the blank rows checked at the end prove a repaint.
    tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
    // The key must be queued before the load, which waits inside the error box; with no key left,
    // ScriptEnd would leave the test.
    h.con.Keys("Esc");
    tarvex::LoadText(h.p, h.dir.File(name));
    EXPECT_TRUE(Showed(kLoadMessage));
    EXPECT_EQ(DocLines(), std::vector<std::string>{""});
    EXPECT_EQ(h.doc.lines[2], "");
    EXPECT_EQ(h.cursor.currentLine, 1);
    EXPECT_EQ(h.cursor.cursorPos, 1);
    EXPECT_EQ(h.cursor.cursorRow, 16);
    EXPECT_EQ(h.Text(16, 2, 8), std::string(8, ' '));
    EXPECT_EQ(h.Text(17, 2, 13), std::string(13, ' '));
  }
}

class SmallCapacity : public FileCommands {
 protected:
  // FSIZE sets the most lines a document can hold, here 100, so that the limit is reached with
  // small files.
  SmallCapacity() : FileCommands("FSIZE= 100\r\n") {}
};

// Too long a file is reported with the load message, yet the first 100 lines stay in the document
// and on the screen.
TEST_F(SmallCapacity, MoreLinesThanTheCapacityKeepsTheFirstOnes) {
  std::string bytes;
  for (int n = 1; n <= 150; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  h.dir.Write("long.txt", bytes);
  h.con.Keys("Esc");
  tarvex::LoadText(h.p, h.dir.File("long.txt"));
  EXPECT_TRUE(Showed(kLoadMessage));
  EXPECT_EQ(h.doc.capacity, 100);
  EXPECT_EQ(h.doc.lines.size(), 101u);
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.doc.lines[1], "line 1");
  EXPECT_EQ(h.doc.lines[100], "line 100");
  EXPECT_EQ(h.Text(16, 2, 7), "line 1 ");
  EXPECT_EQ(h.Text(22, 2, 7), "line 7 ");

  // Exactly the capacity is no failure.
  bytes.clear();
  for (int n = 1; n <= 100; ++n) bytes += "row " + std::to_string(n) + "\n";
  h.dir.Write("full.txt", bytes);
  shown.clear();
  tarvex::LoadText(h.p, h.dir.File("full.txt"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(h.doc.lineCount, 100);
  EXPECT_EQ(h.doc.lines[100], "row 100");
}

TEST_F(SmallCapacity, ALoadedLineIsBuiltOnlyWhenShownOrEditedAndSavingBuildsNone) {
  std::string bytes;
  for (int n = 1; n <= 100; ++n) bytes += "line " + std::to_string(n) + " of a letter read from its file\r\n";
  h.dir.Write("letter.txt", bytes);
  // Counts the lines that have a string of their own; the others are still read from the loaded
  // text. The File mode window has seven rows, hence the limit of 7.
  const auto owned = [this] {
    int count = 0;
    for (size_t n = 1; n <= 100; ++n) count += h.doc.lines.Owns(n) ? 1 : 0;
    return count;
  };
  tarvex::LoadText(h.p, h.dir.File("letter.txt"));
  EXPECT_LE(owned(), 7) << "only the window's lines";
  EXPECT_FALSE(tarvex::DocumentModified(h.p));
  ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("letter.txt")));
  ASSERT_TRUE(tarvex::AsciiSave(h.p, h.dir.File("plain.txt")));
  EXPECT_EQ(h.dir.Read("letter.txt"), bytes);
  EXPECT_EQ(h.dir.Read("plain.txt"), bytes);
  EXPECT_LE(owned(), 7);

  h.doc.lines[50] += "!";
  EXPECT_TRUE(tarvex::DocumentModified(h.p));
  ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File("letter.txt")));
  const size_t at = bytes.find("line 50 ") + std::string_view("line 50 of a letter read from its file").size();
  EXPECT_EQ(h.dir.Read("letter.txt"), bytes.substr(0, at) + "!" + bytes.substr(at));

  // A load of another file replaces every line and the text they were read from.
  h.dir.Write("other.txt", "another file\r\n");
  tarvex::LoadText(h.p, h.dir.File("other.txt"));
  EXPECT_EQ(h.doc.lineCount, 1);
  EXPECT_EQ(h.doc.lines.Text(), "another file\r\n");
  EXPECT_EQ(h.doc.lines.View(1), "another file");
  EXPECT_EQ(h.doc.lines.View(50), "");
}

TEST_F(SmallCapacity, LinesPastTheCapacityAreNeverBuilt) {
  // A megabyte of line ends is a million empty lines: only those that fit are made.
  h.dir.Write("ends.txt", std::string(size_t{1} << 20, '\n'));
  h.con.Keys("Esc");
  tarvex::LoadText(h.p, h.dir.File("ends.txt"));
  EXPECT_TRUE(Showed(kLoadMessage));
  EXPECT_EQ(h.doc.lineCount, 100);
  // 101 is the 100 lines of the capacity and the unused entry 0.
  EXPECT_LE(h.doc.lines.built(), 101u);
}

// The lines of a file as the byte-at-a-time reading defines them: a CR or LF ends the line (CR LF together)
// unless it follows an opening marker and a marker follows it; byte 26 ends the file.
std::vector<std::string> LinesByteByByte(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  int markers = 0;
  bool open = false, pending = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // Tested before anything else, so byte 26 ends the file even between two markers.
    if (c == 26) break;
    const bool next = i + 1 < bytes.size();
    // For 20 13 20 the CR comes while `open` is set and a marker follows, so it is kept as a code.
    // For 20 13 at the end of the file nothing follows, so the line ends.
    if ((c == 13 || c == 10) && !(open && next && bytes[i + 1] == kMarker)) {
      // Takes the LF along with its CR. LF CR gets no such treatment and makes two line ends.
      if (c == 13 && next && bytes[i + 1] == 10) ++i;
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is cleared before use. The marker state
      // starts afresh too, so an unclosed code does not reach into the next line.
      line.clear();
      markers = 0;
      open = pending = false;
      continue;
    }
    line.push_back(c);
    pending = true;
    if (c == kMarker) ++markers;
    open = c == kMarker && markers % 2 == 1;
  }
  // Adds a last line that has no line end. After "a\r\n" nothing is pending, so there is one line
  // and not two, and an empty file gives none.
  if (pending) lines.push_back(std::move(line));
  return lines;
}

TEST(DocumentLineReader, SplitsAsReadingByteByByteDoes) {
  // Random files of line ends, markers, code bytes and text, short and long.
  static constexpr char kAlphabet[] = {13, 10, 13, 10, kMarker, kMarker, kMarker, 26, 'a', 'b', ' ', 5, 0};
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 gen(13);
  // The table has no closing zero that needs skipping; the bounds are inclusive, so this is its
  // last index, and the final 0 is a NUL to be tested.
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<size_t> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    // Every hundredth file has 5000 bytes, the others at most 40.
    std::string bytes(round % 100 == 0 ? 5000 : length(gen), ' ');
    for (char& c : bytes) {
      c = kAlphabet[pick(gen)];
      // Byte 26 would otherwise come about once in 13 bytes and cut nearly every long file short;
      // keeping one in eight makes it about once in 104.
      if (c == 26 && gen() % 8 != 0) c = 'z';  // an end of file now and then, not in every file
    }
    SCOPED_TRACE(::testing::PrintToString(bytes));
    // Stops at the first file that differs, since the later rounds would add only noise.
    ASSERT_EQ(tarvex::DocumentLines(bytes), LinesByteByByte(bytes));
  }
}

class LeftMargin : public FileCommands {
 protected:
  LeftMargin() : FileCommands("LEFMG= 5\r\n") {}
};

TEST_F(LeftMargin, TheFirstLineReachesTheMarginAndTheCursorStandsThere) {
  struct Case {
    std::string first;
    std::string padded;
    int cursorPos;
  };
  // Codes take bytes but no columns. In the fifth case the line is two columns wide and gets two
  // blanks, and the cursor in column 5 stands after 3 + 4 bytes, at position 8. In the last case
  // column 5 is the "e", with 2 + 3 + 2 bytes before it, again position 8.
  const Case cases[] = {
      {"", "    ", 5},
      {"ab", "ab  ", 5},
      {"abcd", "abcd", 5},
      {"abcdefgh", "abcdefgh", 5},
      {Code(5) + "ab", Code(5) + "ab  ", 8},
      {"ab" + Code(5) + "cdef", "ab" + Code(5) + "cdef", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first line '" + c.first + "'");
    h.dir.Write("doc.txt", c.first + "\r\nab\r\n");
    tarvex::LoadText(h.p, h.dir.File("doc.txt"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(h.doc.lines[1], c.padded);
    EXPECT_EQ(h.doc.lines[2], "ab") << "only line 1 is padded";
    EXPECT_EQ(h.doc.lineCount, 2);
    EXPECT_EQ(h.cursor.currentLine, 1);
    EXPECT_EQ(h.cursor.cursorRow, 16);
    EXPECT_EQ(h.cursor.cursorPos, c.cursorPos);
    EXPECT_EQ(h.cursor.cursorCol, 5);
    EXPECT_EQ(h.cursor.screenCol, 6);
  }
}

// Loading accepts DOS separators and any case, and saving under such a name must write to the file
// already there instead of making a second one beside it.
TEST_F(FileCommands, NamesTypedInUpperCaseFindTheFile) {
  fs::create_directories(h.dir.File("Letters"));
  h.dir.Write("Letters/dear.txt", "Dear reader\r\n");
  tarvex::LoadText(h.p, h.dir.path() + "\\LETTERS\\DEAR.TXT");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(DocLines(), std::vector<std::string>{"Dear reader"});

  h.doc.lines[1] = "Dear writer";
  ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.path() + "/LETTERS/DEAR.TXT"));
  EXPECT_EQ(h.dir.Read("Letters/dear.txt"), "Dear writer\r\n");
  // Nothing beside it but its lock, under the name it has on disk.
  EXPECT_EQ(Listing(h.dir.File("Letters")), (std::set<std::string>{"dear.txt", ".dear.txt.tvlock"}));
}

TEST_F(FileCommands, AsciiSaveLeavesTheCodesOut) {
  // The second line is nothing but codes: it comes out empty but keeps its line end, so the number
  // of lines stays the same. A payload goes together with its code.
  SetDocument({"a" + Code(5) + "bold" + Code(16) + "b", Code(13) + Code(10), Code(24, "027,045") + "m", ""});
  ASSERT_TRUE(tarvex::AsciiSave(h.p, h.dir.File("plain.txt")));
  EXPECT_EQ(h.dir.Read("plain.txt"), "aboldb\r\n\r\nm\r\n\r\n");
  EXPECT_EQ(h.doc.lines[1], "a" + Code(5) + "bold" + Code(16) + "b");
}

// Three files that a save by simple replacement would spoil: the mode could change, the link could
// become a plain file, and the second hard link would keep the old text.
TEST_F(FileCommands, SavingKeepsModeSymlinkAndHardLink) {
  SetDocument({"new text", ""});
  const std::string want = "new text\r\n\r\n";
  h.dir.Write("mode.txt", "old");
  ASSERT_EQ(chmod(h.dir.File("mode.txt").c_str(), 0640), 0);
  fs::create_directories(h.dir.File("real"));
  h.dir.Write("real/target.txt", "old target");
  // A relative target is looked up from the directory of the link, not from the current one.
  ASSERT_EQ(symlink("real/target.txt", h.dir.File("link.txt").c_str()), 0);
  h.dir.Write("one.txt", "old linked");
  ASSERT_EQ(link(h.dir.File("one.txt").c_str(), h.dir.File("two.txt").c_str()), 0);
  const std::set<std::string> before = Listing(h.dir.path());

  for (const char* name : {"mode.txt", "link.txt", "one.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tarvex::SaveText(h.p, h.dir.File(name)));
  }
  EXPECT_TRUE(shown.empty());
  struct stat st {};
  // lstat looks at the name itself and would not follow a link put in its place.
  ASSERT_EQ(lstat(h.dir.File("mode.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(h.dir.Read("mode.txt"), want);
  EXPECT_TRUE(fs::is_symlink(h.dir.File("link.txt")));
  EXPECT_EQ(h.dir.Read("real/target.txt"), want);
  EXPECT_EQ(h.dir.Read("one.txt"), want);
  EXPECT_EQ(h.dir.Read("two.txt"), want);
  EXPECT_EQ(fs::hard_link_count(h.dir.File("one.txt")), 2u);
  // No temporary left; the lock moved with each save and is now the last file's.
  std::set<std::string> after = before;
  // Only one lock is expected after three saves, since the locks of the two earlier files must
  // have gone.
  after.insert(".one.txt.tvlock");
  EXPECT_EQ(Listing(h.dir.path()), after);
  EXPECT_EQ(Listing(h.dir.File("real")), std::set<std::string>{"target.txt"});
}

TEST_F(FileCommands, ASaveOnAFullDiskLeavesTheOldFile) {
  // RLIMIT_FSIZE makes writes past 4 KiB fail as on a full disk (SIGXFSZ ignored); only in a child.
  std::vector<std::string> lines(100, std::string(70, 'n'));
  SetDocument(lines);
  h.dir.Write("doc.txt", "old document\r\n");
  h.dir.Write("other.txt", "old other\r\n");
  ASSERT_EQ(link(h.dir.File("other.txt").c_str(), h.dir.File("other2.txt").c_str()), 0);  // written in place
  const std::set<std::string> before = Listing(h.dir.path());

  // An ordinary file, one with a second hard link, and one that does not exist yet.
  for (const char* name : {"doc.txt", "other.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    const int status = InChild(RunAs::Self, [&] {
      // The signal would kill the child by default; ignored, it lets the write return an error
      // that the save can report.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = 4096;
      // 253 cannot be mistaken for a result of FailingSave, whose bits add up to 7 at most.
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 253;
      return FailingSave(tarvex::SaveText, h.dir.File(name));
    });
    EXPECT_EQ(status, 0) << "1 saved, 2 document changed, 4 no message";
    EXPECT_EQ(h.dir.Read("doc.txt"), "old document\r\n");
    EXPECT_EQ(h.dir.Read("other.txt"), "old other\r\n");
    EXPECT_EQ(h.dir.Read("other2.txt"), "old other\r\n");
    // No half-written new.txt, temporary or lock may remain, whichever name was tried.
    EXPECT_EQ(Listing(h.dir.path()), before);
  }
}

TEST_F(FileCommands, ASaveIntoAnUnwritableDirectoryLeavesTheReadOnlyFile) {
  const std::string ro = h.dir.File("ro");
  fs::create_directories(ro);
  h.dir.Write("ro/doc.txt", "old document\r\n");
  ASSERT_EQ(chmod(h.dir.File("ro/doc.txt").c_str(), 0444), 0);
  // Root is not held back by permission bits, so the save runs as an unprivileged user. That user
  // is made the owner, so that the modes alone refuse the save.
  if (IsRoot()) {
    for (const std::string& path : {ro, h.dir.File("ro/doc.txt")})
      ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
  }
  // Closed only now, after the document has been written into it.
  ASSERT_EQ(chmod(ro.c_str(), 0555), 0);
  ASSERT_EQ(chmod(h.dir.path().c_str(), 0755), 0);  // the unprivileged child must be able to get in
  SetDocument({"new text"});

  struct Case {
    const char* name;
    bool (*save)(tarvex::Program&, const std::string&);
  };
  // The second name must first be matched to the file in lower case, and the third needs a new
  // entry in a directory that takes none.
  const Case cases[] = {{"ro/doc.txt", tarvex::SaveText}, {"RO/DOC.TXT", tarvex::AsciiSave},
                        {"ro/new.txt", tarvex::SaveText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InChild(RunAs::Nobody, [&] { return FailingSave(c.save, h.dir.File(c.name)); }), 0)
        << "1 saved, 2 document changed, 4 no message";
    EXPECT_EQ(h.dir.Read("ro/doc.txt"), "old document\r\n");
    EXPECT_EQ(Listing(ro), std::set<std::string>{"doc.txt"});
  }
}

}  // namespace
}  // namespace tarvex_test
