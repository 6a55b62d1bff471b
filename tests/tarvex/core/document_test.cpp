// The document's line array: lines are built only when used, a loaded line is a view of the file's bytes until
// it is used, and a line never moves once built.
#include "tarvex/core/document.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex_test {
namespace {

using tarvex::Document;

TEST(LineStore, LinesAreBuiltOnlyWhenUsed) {
  Document doc;
  tarvex::AllocateDocument(doc, 32767);
  EXPECT_EQ(doc.lines.size(), 32768u);
  EXPECT_EQ(doc.lines.built(), 0u) << "an empty document costs nothing";

  // Reading through a const array builds nothing; a line not built reads as empty.
  const Document& shown = doc;
  EXPECT_EQ(shown.lines[32767], "");
  EXPECT_EQ(doc.lines.built(), 0u);

  doc.lines[3] = "third";
  EXPECT_EQ(doc.lines.built(), 4u);
  EXPECT_EQ(shown.lines[3], "third");
  EXPECT_EQ(shown.lines[4], "");

  // Slot 32768 is the first one past the end. The writing and the reading operator both check the
  // number, so a wrong one neither grows the array nor reads as empty.
  EXPECT_THROW(doc.lines[32768], std::out_of_range);
  EXPECT_THROW(shown.lines[32768], std::out_of_range);

  // A new document starts from nothing again.
  tarvex::AllocateDocument(doc, 100);
  EXPECT_EQ(doc.lines.size(), 101u);
  EXPECT_EQ(doc.lines.built(), 0u);
  EXPECT_EQ(shown.lines[3], "");
}

TEST(LineStore, ALineNeverMovesWhileLaterLinesAreBuilt) {
  Document doc;
  tarvex::AllocateDocument(doc, 1000);
  std::string& first = doc.lines[1];
  first = "a line long enough to live outside the string itself";
  const std::string* const at = &first;
  // Every step builds one more line while `first` is held. If the store moved its strings to make
  // room, as a plain vector may, the address would change and `first` would dangle.
  for (int n = 2; n <= 1000; ++n) doc.lines[static_cast<size_t>(n)] = "x";
  EXPECT_EQ(&doc.lines[1], at);
  EXPECT_EQ(first, "a line long enough to live outside the string itself");
}

TEST(LineStore, IteratorsAndCopiesSeeEveryLine) {
  Document doc;
  tarvex::AllocateDocument(doc, 5);
  doc.lines[2] = "two";
  const std::vector<std::string> all = doc.lines;
  EXPECT_EQ(all, (std::vector<std::string>{"", "", "two", "", "", ""}));
  EXPECT_TRUE(doc.lines == all);
  EXPECT_FALSE(doc.lines == std::vector<std::string>(6, ""));

  const Document& shown = doc;
  EXPECT_EQ(std::vector<std::string>(shown.lines.begin() + 1, shown.lines.begin() + 3),
            (std::vector<std::string>{"", "two"}));
  EXPECT_EQ(shown.lines.end() - shown.lines.begin(), 6);
  EXPECT_EQ(doc.lines.built(), 3u);

  // Writing through an iterator builds the line.
  *(doc.lines.begin() + 5) = "five";
  EXPECT_EQ(doc.lines.built(), 6u);

  Document copy = doc;
  copy.lines[4] = "four";
  EXPECT_EQ(copy.lines[5], "five");
  EXPECT_EQ(doc.lines[4], "") << "the copy is its own";
}

TEST(Document, InsertAndRemoveMoveOnlyTheLinesOfTheText) {
  Document doc;
  tarvex::AllocateDocument(doc, 4);
  doc.lines[1] = "a";
  doc.lines[2] = "b";
  doc.lineCount = 2;
  ASSERT_TRUE(tarvex::InsertLineAfter(doc, 1));
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "a", "", "b", ""}));
  EXPECT_EQ(doc.lineCount, 3);
  // This adds an empty line at the end and brings lineCount to 4, the capacity. The next insertion
  // is refused for that reason and must leave the lines as they were.
  ASSERT_TRUE(tarvex::InsertLineAfter(doc, 3));
  EXPECT_FALSE(tarvex::InsertLineAfter(doc, 1)) << "full";
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "a", "", "b", ""}));

  tarvex::RemoveLine(doc, 1);
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "", "b", "", ""}));
  EXPECT_EQ(doc.lineCount, 3);
}

// A document of `capacity` lines whose lines 1 to lines.size() are views of one text, as a load leaves them.
Document Loaded(const std::vector<std::string>& lines, int capacity = 10) {
  Document doc;
  tarvex::AllocateDocument(doc, capacity);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const std::string_view text = doc.lines.AdoptText(std::move(bytes));
  size_t at = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    doc.lines.PlaceView(n + 1, text.substr(at, lines[n].size()));
    // The two extra bytes are the CR LF, which belong to the text but to no line. For "one" and
    // "two" the text is 10 bytes long and the views start at 0 and 5.
    at += lines[n].size() + 2;
  }
  doc.lineCount = static_cast<int>(lines.size());
  return doc;
}

TEST(LineStore, EveryKindOfLineReadsTheSameThroughEachAccessor) {
  Document doc = Loaded({"a view of the file, long enough to be outside a string", "", "short"});
  doc.lines[4] = "built, and long enough to be outside the string itself";
  // 1 and 3 views, 2 placed empty, 4 built, 5 placed by nothing, 9 past every placed line.
  const std::vector<std::string> want = {"a view of the file, long enough to be outside a string", "", "short",
                                         "built, and long enough to be outside the string itself", "", ""};
  const size_t lines[] = {1, 2, 3, 4, 5, 9};
  EXPECT_FALSE(doc.lines.Owns(1));
  EXPECT_FALSE(doc.lines.Owns(3));
  EXPECT_TRUE(doc.lines.Owns(4));
  const std::string_view before = doc.lines.View(1);
  // The order in the loop matters: operator[] on the non-const store builds the line, so it comes
  // after the two reads that must see the line as a view or as nothing.
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE("line " + std::to_string(lines[i]));
    EXPECT_EQ(doc.lines.View(lines[i]), want[i]);
    EXPECT_EQ(std::as_const(doc.lines)[lines[i]], want[i]);
    EXPECT_EQ(doc.lines[lines[i]], want[i]);
  }
  EXPECT_TRUE(doc.lines.Owns(1)) << "operator[] builds the line";
  EXPECT_EQ(before, want[0]) << "a view taken before the line was built stays good";
  EXPECT_THROW(doc.lines.View(11), std::out_of_range);

  // Editing a built view changes only that line; the loaded text is left as it was.
  doc.lines[3] += " and longer now";
  EXPECT_EQ(doc.lines.View(3), "short and longer now");
  EXPECT_EQ(doc.lines.View(1), want[0]);
  EXPECT_EQ(doc.lines.Text().substr(doc.lines.Text().find("short"), 7), "short\r\n");
}

TEST(LineStore, InsertAndRemoveAroundViewsKeepEveryLineAndEveryBuiltLineInPlace) {
  Document doc = Loaded({"one", "two", "three", "four"}, 6);
  std::string& two = doc.lines[2];
  two = "two, built and long enough to be outside the string";
  ASSERT_TRUE(tarvex::InsertLineAfter(doc, 1));
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "one", "", two, "three", "four", ""}));
  EXPECT_EQ(&doc.lines[3], &two) << "a built line follows its text";
  EXPECT_FALSE(doc.lines.Owns(4)) << "a view moves as a view";
  ASSERT_TRUE(tarvex::InsertLineAfter(doc, 5));  // after the last line
  EXPECT_FALSE(tarvex::InsertLineAfter(doc, 1)) << "full";
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "one", "", two, "three", "four", ""}));

  tarvex::RemoveLine(doc, 1);
  tarvex::RemoveLine(doc, 1);
  EXPECT_EQ(&doc.lines[1], &two);
  tarvex::RemoveLine(doc, 2);
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", two, "four", "", "", "", ""}));
  // Two insertions and three removals from four lines leave three; the third is the empty line
  // that was added after "four".
  EXPECT_EQ(doc.lineCount, 3);
}

TEST(LineStore, ACopyHoldsItsOwnTextAndLines) {
  Document doc = Loaded({"first line of the file", "second line of the file"});
  doc.lines[2] = "second, built, and long enough to be outside the string";
  Document copy = doc;
  const std::vector<std::string> lines = doc.lines;
  tarvex::AllocateDocument(doc, 10);  // the original's text and lines go
  EXPECT_TRUE(copy.lines == lines);
  copy.lines[1] += "!";
  EXPECT_EQ(copy.lines.View(1), "first line of the file!");

  Document moved = std::move(copy);
  EXPECT_EQ(moved.lines.View(2), "second, built, and long enough to be outside the string");
  // `copy` has been moved from, and assigning to it must make it whole again, with the text and
  // the lines of `moved`.
  copy = moved;
  EXPECT_EQ(copy.lines.View(1), "first line of the file!");
}

TEST(LineStore, ResetLetsTheTextGoAndAnotherTextTakesItsPlace) {
  Document doc = Loaded({"the first file's line"});
  const std::string_view old = doc.lines.View(1);
  // A new text: a line still viewing the old one is built first, and keeps its text.
  const std::string_view text = doc.lines.AdoptText("the second file's line\r\n");
  doc.lines.PlaceView(2, text.substr(0, 22));
  EXPECT_TRUE(doc.lines.Owns(1));
  EXPECT_EQ(doc.lines.View(1), "the first file's line");
  EXPECT_EQ(doc.lines.View(2), "the second file's line");
  EXPECT_NE(doc.lines.View(1).data(), old.data());

  // A run outside the text is copied.
  const std::string elsewhere = "not in the text";
  doc.lines.PlaceView(3, elsewhere);
  EXPECT_TRUE(doc.lines.Owns(3));
  EXPECT_EQ(doc.lines.View(3), elsewhere);

  tarvex::AllocateDocument(doc, 10);
  EXPECT_TRUE(doc.lines.Text().empty());
  EXPECT_EQ(doc.lines.built(), 0u);
  EXPECT_EQ(doc.lines.View(2), "");
}

TEST(LineStore, TheLineAtTheCapacityIsAViewLikeAnyOther) {
  Document doc = Loaded({"a", "b", "c"}, 3);
  EXPECT_EQ(doc.lines.View(3), "c");
  EXPECT_FALSE(doc.lines.Owns(3));
  doc.lines[3] += "d";
  EXPECT_EQ(doc.lines.View(3), "cd");
  EXPECT_THROW(doc.lines.PlaceView(4, doc.lines.Text().substr(0, 1)), std::out_of_range);
  tarvex::RemoveLine(doc, 1);
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "b", "cd", ""}));
}

}  // namespace
}  // namespace tarvex_test
