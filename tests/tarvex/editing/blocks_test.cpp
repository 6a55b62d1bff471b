// Blocks: F3 marks the two ends, the Remove/Copy menu, Shift-F3 pastes the held block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::BlockStage;
using tarvex::kEffectMarker;

// Drives the block commands by keys and checks what they touch: the document lines, the held
// buffer, the cursor and the screen cells. The first F3 stores one end, the second stores the
// other and opens the menu; R or C fills the buffer and leaves the stage at Held, which Shift-F3
// needs. BlockFixture puts lines straight into the document, and Lines and Buffer flatten the
// results into strings for comparison. A block runs from the earlier end up to the later one,
// which is not included.
constexpr uint8_t kNormal = 0x07, kReversed = 0x70;
// Takes three positions in a line but no column on the screen. It starts from a std::string
// because adding plain chars would add their numbers.
const std::string kBoldCode = std::string(1, kEffectMarker) + '\x05' + kEffectMarker;

// Both count from 1. A position counts bytes, those of embedded codes included, and the line's
// length + 1 is the place after its end.
struct Pos {
  int line, pos;
};

// Every line is closed by "|", so an empty document with one line reads "|" and a lost or extra
// empty line shows in the comparison.
std::string Lines(const Harness& h) {
  std::string out;
  for (int n = 1; n <= h.doc.lineCount; ++n) out += h.doc.lines[n] + "|";
  return out;
}

std::string Buffer(const Harness& h) {
  std::string out;
  for (const std::string& entry : h.block.buffer) out += entry + "|";
  return out;
}

// A Screen-mode run with the document given as lines; line 1 shows on row 4.
struct BlockFixture {
  // Mode 3 is Screen mode, and the capacity of 100 is what the paste limits below are counted
  // against.
  Harness h{"SMODE= 3\r\nFSIZE= 100\r\n"};

  // Start comes first, as it reads the configuration. The lines then bypass the keyboard, so the
  // window has to be redrawn by hand before cells are checked. Document lines count from 1, hence
  // i + 1.
  explicit BlockFixture(const std::vector<std::string>& lines) {
    h.Start();
    for (size_t i = 0; i < lines.size(); ++i) h.doc.lines[i + 1] = lines[i];
    h.doc.lineCount = static_cast<int>(lines.size());
    tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
  }

  // The cursor onto a position of a line, the window not scrolled.
  void Place(Pos at) {
    tarvex::Cursor& c = h.cursor;
    c.currentLine = at.line;
    c.cursorRow = h.modes.windowTop + at.line - 1;
    c.cursorPos = at.pos;
    // PositionToColumn may move the position it is given, from inside a code to the place after
    // it; the copy keeps cursorPos as the test asked for it.
    int pos = at.pos;
    c.cursorCol = tarvex::PositionToColumn(h.doc.lines[at.line], pos);
  }

  // F3 at `from`, the cursor to `to`, then F3 and `menuKeys`.
  void Mark(Pos from, Pos to, std::string_view menuKeys) {
    // The two ends may come in either order, as the backwards cases rely on.
    Place(from);
    h.Run("F3");
    Place(to);
    h.Run("F3 " + std::string(menuKeys));
  }
};

const std::vector<std::string> kFive = {"aaaa", "bbbb", "cccc", "dddd", "eeee"};

TEST(Blocks, RemoveCutsTheBlockAndKeepsItHeld) {
  struct Case {
    std::string_view name;
    Pos from, to;
    std::string_view buffer, after;
    int line, pos, row;
  } cases[] = {
      {"inside one line", {2, 2}, {2, 4}, "bb|", "aaaa|bb|cccc|dddd|eeee|", 2, 2, 5},
      {"inside one line, marked backwards", {2, 4}, {2, 2}, "bb|", "aaaa|bb|cccc|dddd|eeee|", 2, 2, 5},
      {"start of line 3 to start of line 4", {3, 1}, {4, 1}, "cccc||", "aaaa|bbbb|dddd|eeee|", 3, 1, 6},
      {"over three lines forwards", {2, 3}, {4, 2}, "bb|cccc|d|", "aaaa|bbddd|eeee|", 2, 3, 5},
      {"over three lines backwards", {4, 2}, {2, 3}, "bb|cccc|d|", "aaaa|bbddd|eeee|", 2, 3, 5},
      {"from the line end to the end of the text", {1, 5}, {5, 5}, "|bbbb|cccc|dddd|eeee|", "aaaa|", 1, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockFixture f(kFive);
    f.Mark(c.from, c.to, "R");
    EXPECT_EQ(Buffer(f.h), c.buffer);
    EXPECT_EQ(f.h.block.stage, BlockStage::Held);
    EXPECT_EQ(Lines(f.h), c.after);
    // Lines past the new count must be emptied, not just left out of the count, or their old text
    // would still be in the array.
    for (int n = f.h.doc.lineCount + 1; n <= 5; ++n) EXPECT_EQ(f.h.doc.lines[n], "") << "freed line " << n;
    EXPECT_EQ(f.h.cursor.currentLine, c.line);
    EXPECT_EQ(f.h.cursor.cursorPos, c.pos);
    EXPECT_EQ(f.h.cursor.cursorCol, c.pos);
    EXPECT_EQ(f.h.cursor.cursorRow, c.row);
    // The added blanks make the check cover the cells after a shortened line, where old text could
    // remain.
    EXPECT_EQ(f.h.Text(c.row, 2, 5), (f.h.doc.lines[c.line] + "     ").substr(0, 5));
  }
}

TEST(Blocks, RemoveFromFarBelowKeepsTheCursorRowInTheWindow) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 40; ++n) lines.push_back("line" + std::to_string(n));
  BlockFixture f(lines);
  f.Place({2, 1});
  f.h.Run("F3");
  f.h.Run("Ctrl-PgDn");  // the last line on row 22, line 2 far above the window
  ASSERT_EQ(f.h.cursor.currentLine, 40);
  f.h.Run("End F3 R");
  EXPECT_EQ(Lines(f.h), "line1||");
  EXPECT_EQ(f.h.cursor.currentLine, 2);
  EXPECT_EQ(f.h.cursor.cursorRow, 4);  // 38 rows up, held at the window top
  EXPECT_EQ(f.h.Text(4, 2, 6), "      ");
  EXPECT_EQ(f.h.Text(22, 2, 6), "      ");
}

TEST(Blocks, CopyLeavesTheDocumentAndPastesAsOftenAsWanted) {
  BlockFixture f(kFive);
  f.Mark({2, 2}, {3, 3}, "C");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eeee|");
  EXPECT_EQ(Buffer(f.h), "bbb|cc|");
  f.Place({5, 3});
  f.h.Run("Shift-F3");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eebbb|ccee|");
  EXPECT_EQ(f.h.cursor.currentLine, 5);
  EXPECT_EQ(f.h.cursor.cursorPos, 3);
  // The cursor stayed at the start of the first paste, so the second one goes in front of it: "ee"
  // + "bbb", then "cc" + "bbb", then the earlier "ccee".
  f.h.Run("Shift-F3");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eebbb|ccbbb|ccee|");
  EXPECT_EQ(f.h.Text(10, 2, 5), "ccee ");  // the window was redrawn in full
  EXPECT_EQ(f.h.block.stage, BlockStage::Held);
}

TEST(Blocks, PasteAtTheCursor) {
  struct Case {
    std::string_view name;
    std::vector<std::string> buffer;
    Pos at;
    std::string_view after;
  } cases[] = {
      {"one line into the middle", {"XY"}, {2, 3}, "aaaa|bbXYbb|cccc|"},
      {"one line after the end", {"XY"}, {2, 5}, "aaaa|bbbbXY|cccc|"},
      {"a whole line at a line start", {"XY", ""}, {2, 1}, "aaaa|XY|bbbb|cccc|"},
      {"three lines split a line", {"X", "YY", "Z"}, {2, 3}, "aaaa|bbX|YY|Zbb|cccc|"},
      {"two lines at the end of the text", {"X", "Z"}, {3, 5}, "aaaa|bbbb|ccccX|Z|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockFixture f({"aaaa", "bbbb", "cccc"});
    // The held block is set directly, so that pasting is tested apart from marking and the menu.
    f.h.block.stage = BlockStage::Held;
    f.h.block.buffer = c.buffer;
    f.Place(c.at);
    f.h.Run("Shift-F3");
    EXPECT_EQ(Lines(f.h), c.after);
    EXPECT_EQ(f.h.cursor.currentLine, c.at.line);
    EXPECT_EQ(f.h.cursor.cursorPos, c.at.pos);
    // The line after the last must be empty, which shows that moving lines down left nothing
    // behind the end.
    EXPECT_EQ(f.h.doc.lines[f.h.doc.lineCount + 1], "");
    EXPECT_EQ(f.h.block.buffer, c.buffer);  // unchanged, ready for the next paste
  }
}

TEST(Blocks, RemoveThenPasteElsewhereMovesTheBlock) {
  BlockFixture f(kFive);
  f.Mark({2, 1}, {3, 1}, "R");  // line 2 whole
  EXPECT_EQ(Lines(f.h), "aaaa|cccc|dddd|eeee|");
  f.Place({4, 1});
  f.h.Run("Shift-F3");
  EXPECT_EQ(Lines(f.h), "aaaa|cccc|dddd|bbbb|eeee|");
}

// A paste needs the line count plus the number of entries to stay within 100, although it adds one
// line fewer than it has entries. So 99 + 1 and 98 + 2 pass, 99 + 2 does not, and a full document
// refuses even a one-line block.
TEST(Blocks, PasteRefusedWhenTheDocumentCannotTakeEveryEntry) {
  struct Case {
    std::string_view name;
    int lineCount;
    std::vector<std::string> buffer;
    bool pasted;
  } cases[] = {
      {"full document, one-line block", 100, {"X"}, false},
      {"one line free, two-line block", 99, {"X", "Y"}, false},
      {"one line free, one-line block", 99, {"X"}, true},
      {"two lines free, two-line block", 98, {"X", "Y"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockFixture f({"abc"});
    ASSERT_EQ(f.h.doc.capacity, 100);
    f.h.doc.lineCount = c.lineCount;
    f.h.block.stage = BlockStage::Held;
    f.h.block.buffer = c.buffer;
    f.Place({1, 2});
    f.h.Run(c.pasted ? "Shift-F3" : "Shift-F3 Esc");  // ESC closes the error box
    // With one entry the rest of the line, "bc", follows the X; with two it moves behind the Y on
    // the next line.
    EXPECT_EQ(f.h.doc.lines[1], c.pasted ? "aX" + std::string(c.buffer.size() == 1 ? "bc" : "") : "abc");
    EXPECT_EQ(f.h.doc.lineCount, c.lineCount + (c.pasted ? static_cast<int>(c.buffer.size()) - 1 : 0));
    EXPECT_EQ(f.h.block.stage, BlockStage::Held);
    EXPECT_EQ(f.h.con.tones.size(), c.pasted ? 0u : 1u);
  }

  BlockFixture waiting({"abc"});
  waiting.h.doc.lineCount = 100;
  waiting.h.block.stage = BlockStage::Held;
  waiting.h.block.buffer = {"X"};
  // No Esc follows here, so the error box is still open when its row is read.
  waiting.h.Run("Shift-F3");
  EXPECT_NE(waiting.h.Row(19).find("Block too large "), std::string::npos) << waiting.h.Row(19);
}

TEST(Blocks, HighlightInReversedColoursWhileTheMenuWaits) {
  const std::vector<std::string> lines = {"1", "2", "3", "4", "5", "6", "abcdef", "ghijkl", "mnopqr", "stuvwx"};
  BlockFixture f(lines);
  f.Place({8, 3});
  f.h.Run("F3");
  EXPECT_EQ(f.h.Text(2, 15, 8), "Block On");
  f.Place({9, 4});
  f.h.Run("F3");  // the menu waits for a key

  struct Cell {
    int row, col;
    uint8_t attr;
  } cells[] = {
      {10, 2, kNormal},   {10, 7, kNormal},                                            // line 7, outside
      {11, 3, kNormal},   {11, 4, kReversed}, {11, 7, kReversed}, {11, 8, kNormal},    // from position 3
      {12, 2, kReversed}, {12, 4, kReversed}, {12, 5, kNormal},                        // up to position 3
      {13, 2, kNormal},                                                                // line 10, outside
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " col " + std::to_string(c.col));
    EXPECT_EQ(f.h.Attr(c.row, c.col), c.attr);
  }
  EXPECT_EQ(f.h.Text(11, 2, 7), "ghijkl ");
  EXPECT_EQ(f.h.Text(2, 15, 8), "Block On");
  EXPECT_EQ(f.h.Text(6, 6, 7), " Block ");
  EXPECT_EQ(f.h.Text(7, 6, 8), " Remove ");
  EXPECT_EQ(f.h.Text(8, 6, 8), " Copy   ");
  EXPECT_EQ(f.h.Text(6, 5, 1), Cp437("╔"));
  EXPECT_EQ(f.h.Text(9, 14, 1), Cp437("╝"));

  // A second run goes through the menu to the end, to show that choosing Copy removes the box, the
  // "Block On" text and the reversed colours.
  BlockFixture chosen(lines);
  chosen.Place({8, 3});
  chosen.h.Run("F3");
  chosen.Place({9, 4});
  chosen.h.Run("F3 C");
  EXPECT_EQ(chosen.h.Text(2, 15, 8), "        ");
  EXPECT_EQ(chosen.h.Text(6, 2, 14), "3             ");  // the box is gone
  EXPECT_EQ(chosen.h.Text(11, 2, 6), "ghijkl");
  for (int row = 4; row <= 13; ++row)
    for (int col = 2; col <= 14; ++col) ASSERT_EQ(chosen.h.Attr(row, col), kNormal) << row << "," << col;
}

TEST(Blocks, HighlightFollowsTheNormalColoursReversed) {
  Harness h("SMODE= 3\r\nCOL01= 14\r\nCOL02= 1\r\n");
  h.Start();
  h.doc.lines[1] = "abcdef";
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
  h.Run("F3 Right Right F3");  // the block is "ab"; the menu waits
  EXPECT_EQ(h.Attr(4, 2), 0x61);  // 1 on 14, the background shown modulo 8
  EXPECT_EQ(h.Attr(4, 3), 0x61);
  // Position 3 is the later end and so outside the block: it keeps colour 14 on 1, that is 0x1E.
  EXPECT_EQ(h.Attr(4, 4), 0x1E);
}

TEST(Blocks, EscInTheMenuGivesUpTheBlock) {
  BlockFixture f(kFive);
  f.Mark({2, 2}, {4, 2}, "Esc");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eeee|");
  EXPECT_EQ(f.h.block.stage, BlockStage::None);
  EXPECT_EQ(f.h.Text(2, 15, 8), "        ");
  EXPECT_EQ(f.h.Attr(5, 3), kNormal);
  f.Place({1, 1});
  f.h.Run("Shift-F3");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eeee|");
}

TEST(Blocks, F3TwiceInOnePlaceMakesNoBlockAndDropsTheHeldOne) {
  BlockFixture f(kFive);
  f.Mark({1, 1}, {1, 3}, "C");
  ASSERT_EQ(f.h.block.stage, BlockStage::Held);
  // F3 on a new place starts a new block although one is held; the second F3 on the same place
  // ends at None, so the earlier block cannot be pasted any more.
  f.Place({3, 2});
  f.h.Run("F3");
  EXPECT_EQ(f.h.block.stage, BlockStage::BeginMarked);
  EXPECT_EQ(f.h.Text(2, 15, 8), "Block On");
  f.h.Run("Shift-F3");  // a held block cannot be pasted while a new one is marked
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eeee|");
  f.h.Run("F3");
  EXPECT_EQ(f.h.block.stage, BlockStage::None);
  EXPECT_EQ(f.h.Text(2, 15, 8), "        ");
  EXPECT_EQ(f.h.Text(6, 2, 13), "cccc         ");  // no menu
  f.h.Run("Shift-F3");
  EXPECT_EQ(Lines(f.h), "aaaa|bbbb|cccc|dddd|eeee|");
}

TEST(Blocks, EmbeddedCodesTravelWithTheBlock) {
  BlockFixture f({"a" + kBoldCode + "bc", "xyz"});
  // The code fills positions 2 to 4 and "b" is at 5, so the end at 6 takes both and leaves "c".
  f.Mark({1, 2}, {1, 6}, "R");  // the code and "b"
  EXPECT_EQ(Buffer(f.h), kBoldCode + "b|");
  EXPECT_EQ(f.h.doc.lines[1], "ac");
  f.Place({2, 2});
  f.h.Run("Shift-F3");
  EXPECT_EQ(f.h.doc.lines[2], "x" + kBoldCode + "byz");
  EXPECT_EQ(f.h.Text(5, 2, 5), "xbyz ");
}

TEST(Blocks, TheBufferOutlivesTheDocument) {
  BlockFixture f(kFive);
  f.Mark({2, 1}, {3, 3}, "C");
  // Clears the document to one empty line; the assertion makes sure of it, since the paste must
  // draw on the buffer alone.
  f.h.Run("Alt-F1 Y");
  ASSERT_EQ(Lines(f.h), "|");
  f.h.Type("new");
  f.h.Run("Home Shift-F3");
  EXPECT_EQ(Lines(f.h), "bbbb|ccnew|");
  EXPECT_EQ(f.h.Text(5, 2, 6), "ccnew ");
}

TEST(Blocks, FileModeKeepsItsWindowFrame) {
  Harness h("SMODE= 2\r\n");
  h.Start();
  h.doc.lines[1] = "abcdef";
  // Taken before the block keys, so that the frame row above the text, which starts on row 16, can
  // be compared after the redraw.
  const std::string frame = h.Row(15);
  h.Run("F3 End F3 R");
  EXPECT_EQ(h.doc.lines[1], "");
  EXPECT_EQ(h.Row(15), frame);
  EXPECT_EQ(h.Text(7, 5, 10), std::string(10, ' '));  // the box is gone, nothing of the text above the window

  // This run stops with the menu open, to check the highlight and the box while the block is still
  // marked.
  Harness waiting("SMODE= 2\r\n");
  waiting.Start();
  waiting.doc.lines[1] = "abcdef";
  waiting.Run("F3 End F3");
  EXPECT_EQ(waiting.Attr(16, 2), kReversed);
  EXPECT_EQ(waiting.Attr(16, 7), kReversed);
  EXPECT_EQ(waiting.Text(7, 6, 8), " Remove ");
}

TEST(Blocks, LineModeIgnoresTheBlockKeys) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  h.Run("F3 Shift-F3");
  EXPECT_EQ(h.block.stage, BlockStage::None);
  EXPECT_EQ(h.Text(2, 15, 8), "        ");
}

}  // namespace
}  // namespace tarvex_test

namespace tarvex_test {
namespace {

TEST(BlockMenu, AlwaysOpensOnRemove) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Type("abcdef");
  // Chooses Copy with the bar, so that a menu that remembered its last place would open on Copy
  // the next time.
  h.Run("Home F3 Right Right F3 Down Enter");  // Copy
  EXPECT_EQ(h.block.stage, tarvex::BlockStage::Held);
  h.Run("Home F3 Right F3");
  EXPECT_EQ(h.Text(7, 6, 7), " Remove");
  // The dialog is colour 8 on 3, 0x38; reversed it is 3 on 8, and the background 8 modulo 8 is 0,
  // hence 0x03.
  EXPECT_EQ(h.Attr(7, 6), 0x03);  // the bar: dialog colours reversed
  EXPECT_EQ(h.Attr(8, 6), 0x38);
}

}  // namespace
}  // namespace tarvex_test
