// The document's line array: lines are built only when used, and a line never moves once built.
#include "tarvex/core/document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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
  ASSERT_TRUE(tarvex::InsertLineAfter(doc, 3));
  EXPECT_FALSE(tarvex::InsertLineAfter(doc, 1)) << "full";
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "a", "", "b", ""}));

  tarvex::RemoveLine(doc, 1);
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"", "", "b", "", ""}));
  EXPECT_EQ(doc.lineCount, 3);
}

}  // namespace
}  // namespace tarvex_test
