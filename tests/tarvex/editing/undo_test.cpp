// Ctrl-Z and Ctrl-Y: each kind of change taken back and done again, with the cursor and the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvex/core/changes.h"
#include "tarvex/core/undo.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

// What a step must give back: every line of the document and the cursor's place and window.
std::string State(const Harness& h) {
  // The brackets make blanks at the end of a line and empty lines visible in a failure; lines are
  // numbered from 1.
  std::string out = "lines " + std::to_string(h.doc.lineCount) + ":";
  for (int n = 1; n <= h.doc.lineCount; ++n) out += " [" + std::string(h.doc.lines.View(static_cast<size_t>(n))) + "]";
  const tarvex::Cursor& c = h.cursor;
  for (int v : {c.currentLine, c.cursorPos, c.cursorCol, c.cursorRow, c.screenCol, c.viewLeft})
    out += " " + std::to_string(v);
  return out;
}

const std::vector<std::string> kThree = {"alpha beta", "gamma", "delta epsilon"};

// A running program holding `lines`, the cursor at the top of the text.
void Open(Harness& h, const std::vector<std::string>& lines) {
  h.Start();
  // Written straight into the document rather than typed, so no undo step comes of it: a Ctrl-Z
  // right after Open must find nothing to take back.
  for (size_t n = 0; n < lines.size(); ++n) h.doc.lines[n + 1] = lines[n];
  h.doc.lineCount = static_cast<int>(lines.size());
  h.Run("Ctrl-PgUp");
  // The lines did not come in through the keys, so the window is drawn afresh for the tests that
  // read the screen.
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Draw);
}

TEST(Undo, EachKindOfChangeIsStepsThatUndoAndRedoExactly) {
  struct Case {
    std::string_view name, config, setup, keys;
    // A blank belongs to the step it ends: "a b Space c d" is "ab " and then "cd", two steps.
    size_t steps;  // the steps the keys make
  } cases[] = {
      {"a typed word", "", "", "x y z", 1},
      {"typing up to a blank, and on", "", "", "a b Space c d", 2},
      {"typing ended by a cursor move", "", "", "a b Right c", 2},
      {"typing in insert mode", "INSRT=\r\n", "Right", "x y", 1},
      {"typing that wraps at the margin", "RITMG= 12\r\n", "End", "z z z", 1},
      {"Enter splits a line", "", "Right Right", "Enter", 1},
      {"two Enters are two steps", "", "Right", "Enter Enter", 2},
      {"Backspace joins two lines", "", "Down", "Bksp", 1},
      {"Backspace inside a line", "INSRT=\r\n", "End", "Bksp Bksp", 2},
      {"Del joins the next line", "", "End", "Del", 1},
      {"Tab", "TBPOS= 005\r\n", "", "Tab", 1},
      {"F1 to the end of the line", "", "Right", "F1", 1},
      {"Shift-F1 the line", "", "Down", "Shift-F1", 1},
      {"Shift-F1 the last line", "", "Down Down", "Shift-F1", 1},
      {"Alt-F1 the document", "", "Down", "Alt-F1 Y", 1},
      {"F4 reforms the paragraph", "", "", "F4", 1},
      {"F6 centres the line", "", "Down", "F6", 1},
      {"a block removed", "", "Right F3 Down Right Right", "F3 R", 1},
      {"a block pasted", "", "F3 Right Right F3 C Down", "Shift-F3", 1},
      {"a replace of all without questions", "", "", "F5 R l Enter L L Enter N Enter", 1},
      {"an effect code", "", "Right", "Esc F B O", 1},
      {"a character from the picker", "", "", "F2 Up Up Enter", 1},
      {"in File mode", "SMODE= 2\r\n", "Down", "q Enter Shift-F1", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's own lines follow the common one, so the File mode case relies on its later SMODE
    // taking effect.
    Harness h("SMODE= 3\r\n" + std::string(c.config));
    Open(h, kThree);
    // The setups only move the cursor and mark or copy blocks. They must make no step, or the undo
    // count below would not lead back to this state.
    h.Run(c.setup);
    const std::string before = State(h);
    h.Run(c.keys);
    const std::string after = State(h);
    ASSERT_NE(after, before) << "the keys change nothing";
    for (size_t n = 0; n < c.steps; ++n) {
      h.Run("Ctrl-Z");
      EXPECT_EQ(h.BrokenInvariant(), "");
    }
    EXPECT_EQ(State(h), before);
    // Had the keys made fewer steps than the case says, the extra Ctrl-Z would have added nothing
    // to redo and the count would fall short.
    EXPECT_EQ(h.doc.undo.RedoCount(), c.steps);
    for (size_t n = 0; n < c.steps; ++n) {
      h.Run("Ctrl-Y");
      EXPECT_EQ(h.BrokenInvariant(), "");
    }
    EXPECT_EQ(State(h), after);
    // A Ctrl-Z or Ctrl-Y with nothing left to do beeps, so silence confirms that the step count
    // was not too high.
    EXPECT_TRUE(h.con.tones.empty());
  }
}

// Commands that move many lines at once: the step holds the lines they change, not the lines they shift.
TEST(Undo, AStepThatShiftsTheLinesBelowHoldsOnlyWhatChanged) {
  struct Case {
    std::string_view name, config, setup, keys;
    int lineDelta;  // the change of the line count
  } cases[] = {
      {"a block of three lines removed", "", "Right F3 Down Down Right", "F3 R", -2},
      {"a block of three lines pasted", "", "F3 Down Down Right F3 C", "Shift-F3", 2},
      {"a reform that joins lines", "", "", "F4", -2},
      {"a reform that breaks the lines", "RITMG= 3\r\n", "", "F4", 3},
  };
  // The empty fourth line ends the paragraph, so F4 reforms only the three lines above it.
  std::vector<std::string> lines = {"a b", "c d", "e f", ""};
  for (int n = 5; n <= 20000; ++n) lines.push_back("line " + std::to_string(n));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capacity has to exceed the 20000 lines by the few that a paste or a reform adds.
    Harness h("SMODE= 3\r\nFSIZE= 20100\r\n" + std::string(c.config));
    Open(h, lines);
    h.Run(c.setup);
    const std::string before = State(h);
    const int countBefore = h.doc.lineCount;
    h.Run(c.keys);
    ASSERT_EQ(h.doc.lineCount - countBefore, c.lineDelta);
    // The 19996 numbered lines have at least 6 characters each, about 120000 bytes, so a step that
    // kept the shifted lines could not stay under this bound.
    EXPECT_LT(h.doc.undo.NewestBytes(), size_t{4096});
    const std::string after = State(h);
    h.Run("Ctrl-Z");
    EXPECT_EQ(State(h), before);
    h.Run("Ctrl-Y");
    EXPECT_EQ(State(h), after);
    EXPECT_EQ(h.BrokenInvariant(), "");
  }
}

TEST(Undo, EachAnswerOfAReplaceIsAStepWithTheCursorOnItsOccurrence) {
  Harness h("SMODE= 3\r\n");
  Open(h, kThree);
  h.Run("F5 R l Enter L Enter Enter Y N Y");
  // Y N Y changes the first and third l and leaves the one in "delta". The cursor ends at position
  // 14, one past the 13 characters of the line.
  ASSERT_EQ(State(h), "lines 3: [aLpha beta] [gamma] [delta epsiLon] 3 14 14 4 15 1");
  h.Run("Ctrl-Z");  // the last answer: on "epsilon"
  // The cursor returns to the l itself, position 11, not to the place where the search ended.
  EXPECT_EQ(State(h), "lines 3: [aLpha beta] [gamma] [delta epsilon] 3 11 11 4 12 1");
  h.Run("Ctrl-Z");  // the first: on "alpha"
  EXPECT_EQ(State(h), "lines 3: [alpha beta] [gamma] [delta epsilon] 1 2 2 4 3 1");
  h.Run("Ctrl-Y");
  EXPECT_EQ(State(h), "lines 3: [aLpha beta] [gamma] [delta epsilon] 1 2 2 4 3 1");
  // The N made no step, so the first Ctrl-Y already redoes the last replacement and the second
  // finds nothing: that is the single beep counted below.
  h.Run("Ctrl-Y Ctrl-Y");
  EXPECT_EQ(State(h), "lines 3: [aLpha beta] [gamma] [delta epsiLon] 3 11 11 4 12 1");
  EXPECT_EQ(h.con.tones.size(), 1u);
}

TEST(Undo, OneStepBackShowsTheDocumentAsItWasOnTheScreen) {
  Harness h("SMODE= 3\r\n");
  Open(h, kThree);
  h.Run("Down Shift-F1");
  EXPECT_EQ(h.Text(5, 2, 13), "delta epsilon");
  h.Run("Ctrl-Z");
  EXPECT_EQ(h.Text(5, 2, 5), "gamma");
  EXPECT_EQ(h.con.screen().cursorRow, 5);
  h.Run("Ctrl-Y");
  EXPECT_EQ(h.Text(5, 2, 13), "delta epsilon");
}

TEST(Undo, NothingToTakeBackOrDoAgainBeepsUnlessNobep) {
  for (const bool nobep : {false, true}) {
    SCOPED_TRACE(nobep ? "NOBEP" : "beeps");
    Harness h(nobep ? "SMODE= 3\r\nNOBEP\r\n" : "SMODE= 3\r\n");
    Open(h, kThree);
    const std::string start = State(h);
    h.Run("Ctrl-Z Ctrl-Y");
    EXPECT_EQ(h.con.tones.size(), nobep ? 0u : 2u);
    EXPECT_EQ(State(h), start);
    h.Run("x Ctrl-Z Ctrl-Z");
    // One more than before: the first Ctrl-Z takes the x back in silence and only the second one
    // beeps.
    EXPECT_EQ(h.con.tones.size(), nobep ? 0u : 3u);
    EXPECT_EQ(State(h), start);
  }
}

TEST(Undo, ANewChangeAfterAnUndoDropsTheStepsToRedo) {
  Harness h("SMODE= 3\r\n");
  Open(h, kThree);
  h.Run("a Space b Space Ctrl-Z");
  EXPECT_EQ(h.doc.undo.RedoCount(), 1u);
  h.Run("Right");  // a move is no change: the redo stays
  EXPECT_EQ(h.doc.undo.RedoCount(), 1u);
  // Left goes back over the move just made, then the typed letter drops the step that was waiting
  // to be redone.
  h.Run("Left c");
  const std::string changed = State(h);
  h.Run("Ctrl-Y");
  EXPECT_EQ(h.con.tones.size(), 1u);
  EXPECT_EQ(State(h), changed);
}

TEST(Undo, LoadTextIsOneStepAndTheFileIsUntouched) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("other.txt", "the other file\r\nsecond\r\n");
  Open(h, kThree);
  h.Run("Down Right");
  const std::string before = State(h);
  // The document in memory is not saved: the load asks first, and N goes on without saving.
  h.con.Keys("Esc O F L N");
  // The name is typed as text into the box opened by the keys before it, and the Enter below
  // confirms it.
  h.con.Text(h.dir.File("other.txt"));
  h.Run("Enter");
  ASSERT_EQ(std::string(h.doc.lines.View(1)), "the other file");
  const std::string loaded = State(h);
  h.Run("Ctrl-Z");
  EXPECT_EQ(State(h), before);
  h.Run("Ctrl-Y");
  EXPECT_EQ(State(h), loaded);
  // Undo and redo work on the document in memory only; neither writes to the file it was loaded
  // from.
  EXPECT_EQ(h.dir.Read("other.txt"), "the other file\r\nsecond\r\n");
}

TEST(Undo, TheDocumentCountsAsChangedExactlyWhenItDiffersFromTheLastSave) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("doc.txt", "one\r\ntwo\r\n");
  h.Start("Space", h.dir.File("doc.txt"));
  EXPECT_FALSE(tarvex::DocumentModified(h.p));
  h.Run("x y");
  EXPECT_TRUE(tarvex::DocumentModified(h.p));
  h.Run("Ctrl-Z");
  EXPECT_FALSE(tarvex::DocumentModified(h.p));
  h.Run("Ctrl-Y");
  EXPECT_TRUE(tarvex::DocumentModified(h.p));
  // Typing replaces characters here, so "one" becomes "xye". The save keeps the undo steps: the
  // Ctrl-Z below still takes the typing back.
  h.Run("Esc O F S Enter Esc Esc Esc");  // saved with the change
  ASSERT_EQ(h.dir.Read("doc.txt"), "xye\r\ntwo\r\n");
  EXPECT_FALSE(tarvex::DocumentModified(h.p));
  h.Run("Ctrl-Z");
  EXPECT_TRUE(tarvex::DocumentModified(h.p)) << "the text now differs from the one saved";
}

TEST(Undo, LineModeHasNoUndoAndKeepsTheDocumentSetAside) {
  Harness h("SMODE= 3\r\n");
  Open(h, kThree);
  h.Run("x y Space");
  // A copy, because the document's lines hold other text while Line mode is on. The typed "xy "
  // replaced "alp", and its blank ended the step, so a single Ctrl-Z restores the line.
  const std::string typed(h.doc.lines.View(1));
  ASSERT_EQ(typed, "xy ha beta");
  h.Run("Esc O M T");  // into Line mode: the document is set aside
  ASSERT_EQ(h.modes.mode, tarvex::kLineMode);
  h.Run("a b Ctrl-Z Ctrl-Y");
  EXPECT_EQ(std::string(h.doc.lines.View(7)), "ab") << "Ctrl-Z and Ctrl-Y do nothing";
  EXPECT_TRUE(h.con.tones.empty());
  h.Run("Esc O M S");  // back: the document as it was, and its step still undoes
  ASSERT_EQ(h.modes.mode, tarvex::kScreenMode);
  EXPECT_EQ(std::string(h.doc.lines.View(1)), typed);
  h.Run("Ctrl-Z");
  EXPECT_EQ(std::string(h.doc.lines.View(1)), "alpha beta");
  EXPECT_EQ(h.BrokenInvariant(), "");
  h.Run("Ctrl-Y");
  EXPECT_EQ(std::string(h.doc.lines.View(1)), typed);
}

TEST(Undo, TheOldestStepsGoPastTheStepLimit) {
  // Each Enter adds a line and is a step of its own, so the capacity must hold the step limit and
  // 6 lines more.
  Harness h("SMODE= 3\r\nFSIZE= 12000\r\n");
  Open(h, {""});
  std::string keys;
  for (size_t n = 0; n < tarvex::kUndoStepLimit + 5; ++n) keys += "Enter ";
  h.Run(keys);
  EXPECT_EQ(h.doc.undo.UndoCount(), tarvex::kUndoStepLimit);
  std::string undoAll;
  for (size_t n = 0; n < tarvex::kUndoStepLimit; ++n) undoAll += "Ctrl-Z ";
  h.Run(undoAll);
  // The text began as one line and the limit was passed by five steps, so undoing all that is kept
  // leaves 1 + 5 lines.
  EXPECT_EQ(h.doc.lineCount, 6) << "the first five Enters cannot be taken back";
  EXPECT_TRUE(h.con.tones.empty());
  h.Run("Ctrl-Z");
  EXPECT_EQ(h.con.tones.size(), 1u);
}

}  // namespace
}  // namespace tarvex_test
