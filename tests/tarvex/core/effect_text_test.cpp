// Visible text and the position/column conversions, with codes and with lone markers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

// "a", BLDON code, "xb": the code occupies positions 2 to 4.
const std::string kBold = std::string("a") + kEffectMarker + '\x05' + kEffectMarker + "xb";

TEST(EffectText, VisibleTextLeavesCodesOut) {
  struct Case {
    std::string line, visible;
  } cases[] = {
      {"plain", "plain"},
      {kBold, "axb"},
      {std::string("\x14\x05\x14\x14\x10\x14") + "ab", "ab"},            // two codes in a row
      {std::string("ab\x14\x18") + "027,045" + "\x14" + "c", "abc"},      // a macro payload
      {std::string("\x14") + "abc", ""},                                   // lone marker at the start
      {std::string("ab\x14") + "cd", "ab"},                                // lone marker in the middle
      {std::string("abc\x14"), "abc"},                                     // lone marker at the end
      {std::string("a\x14\x05\x14") + "b\x14" + "cd", "ab"},               // a code, then a lone marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(VisibleText(c.line), c.visible);
    EXPECT_EQ(VisibleLength(c.line), static_cast<int>(c.visible.size()));
  }
}

// Every window of columns onto every kind of line reads as the same window onto its VisibleText: windows that
// start before column 1, inside or past the text, wider and narrower than it, on random lines of text, codes
// and lone markers.
TEST(EffectText, CopyVisibleColumnsIsAWindowOntoTheVisibleText) {
  std::vector<std::string> lines = {"", "plain", kBold, std::string("\x14\x05\x14\x14\x10\x14") + "ab",
                                    std::string("ab\x14") + "cd", std::string("abc\x14"),
                                    std::string("a\x14\x05\x14") + "b\x14" + "cd"};
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    std::string line;
    const int length = static_cast<int>(random() % 120);
    for (int k = 0; k < length; ++k)
      line.push_back(random() % 8 == 0 ? kEffectMarker : static_cast<char>('a' + random() % 26));
    lines.push_back(line);
  }
  for (const std::string& line : lines) {
    const std::string visible = VisibleText(line);
    for (const long first : {-60L, -1L, 0L, 1L, 2L, 3L, 51L, 101L, 200L}) {
      for (const size_t width : {size_t{0}, size_t{1}, size_t{5}, size_t{78}}) {
        std::string want(width, '.');
        for (size_t k = 0; k < width; ++k) {
          const long column = first + static_cast<long>(k);
          if (column >= 1 && static_cast<size_t>(column) <= visible.size()) want[k] = visible[column - 1];
        }
        std::string got(width, '.');
        CopyVisibleColumns(line, first, {got.data(), width});
        ASSERT_EQ(got, want) << "line \"" << line << "\" from column " << first << ", " << width << " wide";
      }
    }
  }
}

TEST(EffectText, ConversionsAroundACode) {
  EXPECT_EQ(SkipEffectCode(kBold, 2, +1), 5);
  EXPECT_EQ(SkipEffectCode(kBold, 4, -1), 2);
  EXPECT_TRUE(InsideEffectCode(kBold, 2));
  EXPECT_TRUE(InsideEffectCode(kBold, 3));
  EXPECT_FALSE(InsideEffectCode(kBold, 4));
  EXPECT_FALSE(InsideEffectCode(kBold, 5));

  struct PosCase {
    int pos, column, movedTo;
  } positions[] = {{1, 1, 1}, {2, 2, 5}, {3, 2, 5}, {5, 2, 5}, {6, 3, 6}, {7, 4, 7}};
  for (const PosCase& c : positions) {
    SCOPED_TRACE(c.pos);
    int pos = c.pos;
    EXPECT_EQ(PositionToColumn(kBold, pos), c.column);
    EXPECT_EQ(pos, c.movedTo);
  }
  struct ColCase {
    int column, pos;
  } columns[] = {{1, 1}, {2, 5}, {3, 6}, {4, 7}, {6, 9}};
  for (const ColCase& c : columns) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(ColumnToPosition(kBold, c.column), c.pos);
  }
  EXPECT_EQ(ColumnToPosition("plain", 9), 9);
  EXPECT_EQ(EffectName(kBold, 2), "BLDON");
}

TEST(EffectText, LoneMarkersNeverLoop) {
  const std::string lines[] = {std::string("\x14") + "abc", std::string("ab\x14") + "cd", std::string("abc\x14"),
                               std::string("\x14")};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    int len = static_cast<int>(line.size());
    for (int pos = 1; pos <= len + 2; ++pos) {
      int p = pos;
      int column = PositionToColumn(line, p);
      EXPECT_GE(column, 1);
      EXPECT_LE(p, len + 2);
      EXPECT_GE(SkipEffectCode(line, pos, +1), 1);
      EXPECT_LE(SkipEffectCode(line, pos, +1), len + 1);
      EXPECT_GE(SkipEffectCode(line, pos, -1), 1);
    }
    for (int column = 1; column <= len + 3; ++column) {
      int pos = ColumnToPosition(line, column);
      EXPECT_GE(pos, 1);
      EXPECT_LE(pos, len + column + 1);
    }
    (void)EffectName(line, len);
  }
  // The code of a lone marker runs to the end: "ab" then the marker; column 3 is just past the line.
  EXPECT_EQ(ColumnToPosition(std::string("ab\x14") + "cd", 3), 6);
  EXPECT_EQ(EffectName(std::string("abc\x14"), 4), "NULL");
}

TEST(EffectText, RestingPlacesSpansJoinsAndWrapPointsAroundCodes) {
  const std::string open = std::string("ab") + kEffectMarker + "cd";  // an open code from position 3 on
  struct RestCase {
    std::string line;
    int pos, resting;
  } rests[] = {{kBold, 1, 1}, {kBold, 2, 2}, {kBold, 3, 5}, {kBold, 4, 5}, {kBold, 7, 7},
               {open, 3, 3},  {open, 4, 6},  {open, 5, 6},  {open, 6, 6}};
  for (const RestCase& c : rests) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.pos));
    EXPECT_EQ(RestingPosition(c.line, c.pos), c.resting);
  }
  struct SpanCase {
    std::string line;
    int pos, first, last;
    bool closed;
  } spans[] = {{kBold, 2, 2, 4, true}, {kBold, 3, 2, 4, true}, {kBold, 4, 2, 4, true},
               {open, 3, 3, 5, false}, {open, 5, 3, 5, false}};
  for (const SpanCase& c : spans) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.pos));
    CodeSpan span = SpanOfCode(c.line, c.pos);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
    EXPECT_EQ(span.closed, c.closed);
  }
  // An empty code (two markers, as closing an open code leaves it): the cursor on it shows the column after it.
  const std::string empty = std::string("ab") + kEffectMarker + kEffectMarker + "cd";
  int onEmpty = 3;
  EXPECT_EQ(PositionToColumn(empty, onEmpty), 3);
  EXPECT_EQ(onEmpty, 5);
  EXPECT_EQ(ColumnToPosition(empty, 3), 5);
  EXPECT_EQ(Joined(open, "x"), open + kEffectMarker + "x");
  EXPECT_EQ(Joined(open, ""), open);
  EXPECT_EQ(Joined(kBold, "y"), kBold + "y");
  // A blank inside a code is no place to break a line.
  const std::string macro = std::string(1, kEffectMarker) + "\x18" + "027 045" + kEffectMarker;
  EXPECT_EQ(WrapPoint("abc" + macro + "defghij", 10, 1), 0);
  EXPECT_EQ(WrapPoint("ab cd" + macro + "efghij", 10, 1), 3);
}

}  // namespace
}  // namespace tarvex_test
