// Search and replace: F5 with its menu, texts and options, Shift-F5, the question for each replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvex/core/effect_text.h"
#include "tarvex/core/settings.h"
#include "tarvex/editing/search.h"
#include "tarvex/menus/file_commands.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

using tarvex::kEffectMarker;

const std::string kBoldCode = std::string(1, kEffectMarker) + '\x05' + kEffectMarker;

// A started program in Screen mode holding `lines`, the cursor on line 1 at its first character.
struct Fixture {
  explicit Fixture(const std::vector<std::string>& lines, std::string_view config = "SMODE= 3\r\n") : h(config) {
    h.Start();
    for (size_t n = 0; n < lines.size(); ++n) h.doc.lines[n + 1] = lines[n];
    h.doc.lineCount = static_cast<int>(lines.size());
  }

  // F5, the command letter ("S" or "R"), the texts and the options, each ended with Enter, then `after`.
  void F5(std::string_view command, std::string_view text, std::string_view options,
          std::string_view replacement = "", std::string_view after = "") {
    h.con.Keys("F5");
    h.con.Keys(command);
    h.con.Text(text);
    h.con.Keys("Enter");
    if (command == "R") {
      h.con.Text(replacement);
      h.con.Keys("Enter");
    }
    h.con.Text(options);
    h.con.Keys("Enter");
    h.Run(after);
  }

  void At(int line, int pos) {
    h.cursor.currentLine = line;
    h.cursor.cursorPos = pos;
    h.cursor.cursorCol = pos;
  }

  std::string Lines() const {
    std::string out;
    for (int n = 1; n <= h.doc.lineCount; ++n) out += h.doc.lines[static_cast<size_t>(n)] + "|";
    return out;
  }

  // After a search that found nothing (more): the cursor after the last character of the last line.
  bool AtEndOfDocument() const {
    return h.cursor.currentLine == h.doc.lineCount &&
           h.cursor.cursorPos == static_cast<int>(h.doc.lines[static_cast<size_t>(h.doc.lineCount)].size()) + 1;
  }

  Harness h;
};

TEST(Search, WholeWordsOnlyAcceptsBlanksMarkersAndLineEndsAsBoundaries) {
  struct Case {
    std::string line;
    std::string options;
    int found;  // position of the occurrence, 0 for none
  } cases[] = {
      {"the cat sat", "W", 5},
      {"cat sat", "W", 1},
      {"the cat", "W", 5},
      {"a" + kBoldCode + "cat" + kBoldCode + "b", "W", 5},
      {"concat", "W", 0},
      {"cats", "W", 0},
      {"cat.", "W", 0},
      {"(cat", "W", 0},
      {"cat, concat cats cat", "W", 18},  // rejected occurrences on the line do not stop the scan
      {"concat", "", 4},
      {"cats", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line [" + c.line + "] options " + c.options);
    Fixture f({c.line});
    f.F5("S", "cat", c.options);
    if (c.found == 0) {
      EXPECT_TRUE(f.AtEndOfDocument()) << "found at " << f.h.cursor.cursorPos;
    } else {
      EXPECT_EQ(f.h.cursor.currentLine, 1);
      EXPECT_EQ(f.h.cursor.cursorPos, c.found);
    }
    EXPECT_EQ(f.h.doc.lines[1], c.line);
  }
}

TEST(Search, FoldCaseMapsLettersAndTheSevenAccentedPairsOnly) {
  EXPECT_EQ(tarvex::FoldCase("abcxyz ABC 09{}@[`"), "ABCXYZ ABC 09{}@[`");
  const std::string lower = "\x84\x94\x81\x82\xA4\x86\x87";
  const std::string upper = "\x8E\x99\x9A\x90\xA5\x8F\x80";
  EXPECT_EQ(tarvex::FoldCase(lower), upper);
  EXPECT_EQ(tarvex::FoldCase(upper), upper);
  // Accented letters without an upper-case partner, and the marker, stay as they are.
  const std::string others = std::string("\x85\x8A\x83\xA0") + kEffectMarker;
  EXPECT_EQ(tarvex::FoldCase(others), others);
}

TEST(Search, IgnoreCaseFindsEitherCaseAndLeavesTheSearchTextFolded) {
  Fixture f({"a MULLER", "Muller", "muller"});
  f.F5("S", "muller", "I");
  EXPECT_EQ(f.h.cursor.currentLine, 1);
  EXPECT_EQ(f.h.cursor.cursorPos, 3);
  EXPECT_EQ(f.h.search.searchText, "MULLER");
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.currentLine, 2);
  EXPECT_EQ(f.h.cursor.cursorPos, 1);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.currentLine, 3);
  EXPECT_EQ(f.Lines(), "a MULLER|Muller|muller|");  // the lines themselves are not folded
  f.h.Run("F5 S");  // the entry box waits with the stored text
  EXPECT_EQ(f.h.Text(18, 7, 7), "MULLER ");
}

TEST(Search, AccentedLettersFoldOnlyWithIgnoreCase) {
  struct Case {
    std::string options;
    bool found;
  } cases[] = {{"I", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("options " + c.options);
    Fixture f({"x \x8E"});  // "x Ä"
    f.F5("S", "\x84", c.options);  // "ä"
    EXPECT_EQ(f.h.cursor.cursorPos, c.found ? 3 : 4);
  }
}

TEST(Replace, WithoutQueryReplacesToTheEndOfTheDocument) {
  struct Case {
    std::vector<std::string> lines;
    std::string search, replacement, options, expected;
  } cases[] = {
      // The inserted text is never searched again, so a replacement holding the search text ends.
      {{"aaa"}, "a", "aa", "N", "aaaaaa|"},
      // An empty replacement removes adjacent occurrences one after another.
      {{"aaa", "xaxa", "a"}, "a", "", "N", "|xx||"},
      {{"cat concat cats cat"}, "cat", "dog", "NW", "dog concat cats dog|"},
      {{"Cat CAT", "cat"}, "cat", "x", "NI", "x x|x|"},
  };
  for (const Case& c : cases) {
    for (const bool loaded : {false, true}) {
      SCOPED_TRACE(c.search + " -> [" + c.replacement + "] " + c.options + (loaded ? ", lines loaded" : ""));
      Fixture f(c.lines);
      if (loaded) {  // lines read in place from the file's bytes until a replacement changes them
        std::string bytes;
        for (const std::string& line : c.lines) bytes += line + "\r\n";
        tarvex::LoadText(f.h.p, f.h.dir.Write("LINES.TXT", bytes));
      }
      f.F5("R", c.search, c.options, c.replacement);
      EXPECT_EQ(f.Lines(), c.expected);
      EXPECT_TRUE(f.AtEndOfDocument());
      EXPECT_EQ(f.h.search.lastCommand, 2);
    }
  }
}

// Where the screen cursor stood at a key read while the replace question was shown.
struct Prompt {
  int row, col;
};

TEST(Replace, WithoutQueryTheScreenRowStaysUntilTheEnd) {
  Fixture f({"one", "two", "cat", "a cat"});
  f.h.Run("Down Down");
  f.F5("R", "cat", "N", "dog");
  EXPECT_EQ(f.Lines(), "one|two|dog|a dog|");
  EXPECT_EQ(f.h.cursor.currentLine, 4);
  EXPECT_EQ(f.h.cursor.cursorRow, 6);
  EXPECT_EQ(f.h.Text(5, 2, 4), "dog ");
  EXPECT_EQ(f.h.Text(6, 2, 6), "a dog ");
}

TEST(Replace, EachOccurrenceIsAskedForWithTheCursorOnIt) {
  struct Case {
    std::string answers, expected;
    int prompts;
    bool ended;  // the scan reached the end of the document
  } cases[] = {
      {"N N N", "cat|a cat cat|", 3, true},
      {"Y N Y", "dog|a cat dog|", 3, true},
      {"x F1 y n Y", "dog|a cat dog|", 3, true},  // other keys are ignored, letters in either case
      {"Y Esc", "dog|a cat cat|", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answers " + c.answers);
    Fixture f({"cat", "a cat cat"});
    std::vector<Prompt> prompts;
    f.h.con.onShow = [&prompts](const console::Screen& screen) {
      if (screen.Text(2, 50, 19) == "Replace? Y/N/ESC > ")
        prompts.push_back({screen.cursorRow, screen.cursorCol});
    };
    f.F5("R", "cat", "", "dog", c.answers);
    f.h.con.onShow = nullptr;
    EXPECT_EQ(f.Lines(), c.expected);
    EXPECT_EQ(f.h.Text(2, 50, 20), std::string(20, ' '));  // the question is cleared
    EXPECT_EQ(f.AtEndOfDocument(), c.ended);
    // Every key read at the question shows it, the cursor on the occurrence on the first window row.
    ASSERT_GE(prompts.size(), static_cast<size_t>(c.prompts));
    EXPECT_EQ(prompts.front().row, 4);
    EXPECT_EQ(prompts.front().col, 2);
    EXPECT_EQ(prompts.back().row, 4);
    EXPECT_EQ(prompts.back().col, c.ended ? 8 : 4);
  }
}

TEST(Replace, EscAtTheQuestionLeavesTheCursorOnTheOccurrence) {
  Fixture f({"one", "two cat cat"});
  f.F5("R", "cat", "", "dog", "Y Esc");
  EXPECT_EQ(f.Lines(), "one|two dog cat|");
  EXPECT_EQ(f.h.cursor.currentLine, 2);
  EXPECT_EQ(f.h.cursor.cursorPos, 9);
  EXPECT_EQ(f.h.cursor.cursorRow, 4);
  EXPECT_EQ(f.h.Text(4, 2, 12), "two dog cat ");
  EXPECT_EQ(f.h.search.lastCommand, 2);
}

TEST(Search, StartsAtTheCursorOrWithGAtTheTop) {
  struct Case {
    std::string options;
    int line, pos;        // the cursor before F5
    int foundLine, foundPos;
  } cases[] = {
      {"", 2, 1, 2, 1},   // on an occurrence: that one
      {"", 2, 2, 2, 9},  // occurrences above and to the left are not found
      {"G", 2, 2, 1, 3},
      {"G", 3, 1, 1, 3},
      {"", 3, 1, 0, 0},   // nothing after the cursor: the end of the document
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options [" + c.options + "] from " + std::to_string(c.line) + "," + std::to_string(c.pos));
    Fixture f({"a cat", "cat and cat", "none"});
    f.At(c.line, c.pos);
    f.F5("S", "cat", c.options);
    if (c.foundLine == 0) {
      EXPECT_TRUE(f.AtEndOfDocument());
    } else {
      EXPECT_EQ(f.h.cursor.currentLine, c.foundLine);
      EXPECT_EQ(f.h.cursor.cursorPos, c.foundPos);
    }
  }
}

TEST(Search, LaterLinesAreSearchedFromTheLeftMargin) {
  Fixture f({"    x", "cat", "cat cat", "    cat"}, "SMODE= 3\r\nLEFMG= 5\r\n");
  f.F5("S", "cat", "");
  EXPECT_EQ(f.h.cursor.currentLine, 3);
  EXPECT_EQ(f.h.cursor.cursorPos, 5);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.currentLine, 4);
  EXPECT_EQ(f.h.cursor.cursorPos, 5);
}

TEST(Search, ARepeatWithGGoesOnFromTheCursor) {
  Fixture f({"a cat", "cat and cat"});
  f.At(2, 1);
  f.F5("S", "cat", "G");
  EXPECT_EQ(f.h.cursor.currentLine, 1);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.currentLine, 2);
  EXPECT_EQ(f.h.cursor.cursorPos, 1);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.cursorPos, 9);
}

TEST(Search, ShiftF5GoesOnFromTheCharacterAfterTheCursor) {
  Fixture f({"cat", "xx catcat"});
  f.h.Run("Shift-F5");  // nothing searched yet: nothing happens
  EXPECT_EQ(f.h.cursor.cursorPos, 1);
  EXPECT_EQ(f.h.cursor.currentLine, 1);
  f.F5("S", "cat", "");
  EXPECT_EQ(f.h.cursor.cursorPos, 1);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.currentLine, 2);
  EXPECT_EQ(f.h.cursor.cursorPos, 4);
  f.h.Run("Shift-F5");
  EXPECT_EQ(f.h.cursor.cursorPos, 7);  // the occurrence at the very end of the last line
  f.h.Run("Shift-F5");
  EXPECT_TRUE(f.AtEndOfDocument());
  EXPECT_EQ(f.h.cursor.cursorCol, 10);
  EXPECT_EQ(f.h.search.lastCommand, 1);
}

TEST(Search, RefusalsComeBeforeEscAndCancelTheCommand) {
  struct Case {
    std::string typed, ending, message;
  } cases[] = {
      {"", "Enter", "Cannot search for null string"},
      {"", "Esc", "Cannot search for null string"},
      {"a b", "Enter", "Cannot search for phrases"},
      {"a b", "Esc", "Cannot search for phrases"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.typed + "] " + c.ending);
    Fixture f({"a b", "a"});
    f.h.search.lastCommand = 1;
    std::vector<std::string> shown;
    f.h.con.onShow = [&shown](const console::Screen& screen) { shown.push_back(screen.Row(19)); };
    f.h.con.Keys("F5 S");
    f.h.con.Text(c.typed);
    f.h.con.Keys(c.ending);
    f.h.Run("Esc");  // closes the error box
    f.h.con.onShow = nullptr;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_NE(shown[shown.size() - 2].find(c.message), std::string::npos) << shown[shown.size() - 2];
    EXPECT_EQ(f.h.con.tones.size(), 1u);
    EXPECT_EQ(f.h.search.lastCommand, 0);
    EXPECT_EQ(f.h.cursor.currentLine, 1);
    EXPECT_EQ(f.h.cursor.cursorPos, 1);
    EXPECT_EQ(f.h.Row(19).find("Cannot"), std::string::npos);  // the box is gone
  }
}

TEST(Search, EscInEachStepOfTheDialogue) {
  struct Case {
    std::string name, keys;
    int lastCommand;
    int pos;  // cursor position afterwards (the word is at 5)
  } cases[] = {
      {"menu", "F5 Esc", 0, 1},
      {"search text", "F5 S cat Esc", 0, 1},
      {"replace text: a plain search", "F5 R cat Enter dog Esc Enter", 1, 5},
      {"options", "F5 S cat Enter W Esc", 0, 1},
      {"options of a replace", "F5 R cat Enter dog Enter N Esc", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({"the cat"});
    f.h.Run(c.keys);
    EXPECT_EQ(f.h.search.lastCommand, c.lastCommand);
    EXPECT_EQ(f.h.menus.Of(tarvex::MenuId::Search), c.lastCommand);
    EXPECT_EQ(f.h.cursor.cursorPos, c.pos);
    EXPECT_EQ(f.h.doc.lines[1], "the cat");
    EXPECT_EQ(f.h.Text(6, 5, 11), "           ");  // the boxes are gone
  }
}

TEST(Search, EditsBeforeEscAndOptionsBeforeEscAreKept) {
  Fixture f({"the cat"});
  f.h.search.ignoreCase = true;
  f.h.Run("F5 R cat Enter dog Enter WN Esc");
  EXPECT_EQ(f.h.search.searchText, "cat");
  EXPECT_EQ(f.h.search.replaceText, "dog");
  EXPECT_TRUE(f.h.search.wholeWords);
  EXPECT_TRUE(f.h.search.noQuery);
  EXPECT_FALSE(f.h.search.ignoreCase);  // the flags are set anew on every F5
  EXPECT_FALSE(f.h.search.fromTop);
  f.h.Run("Shift-F5");  // cancelled: nothing to repeat
  EXPECT_EQ(f.h.cursor.cursorPos, 1);
  f.h.Run("F5 S Bksp Bksp Bksp dog Esc");
  EXPECT_EQ(f.h.search.searchText, "dog");
}

TEST(Search, OptionLettersInAnyOrderAndCase) {
  Fixture f({"the cat"});
  f.F5("S", "CAT", "giwg");
  EXPECT_TRUE(f.h.search.fromTop);
  EXPECT_TRUE(f.h.search.ignoreCase);
  EXPECT_TRUE(f.h.search.wholeWords);
  EXPECT_FALSE(f.h.search.noQuery);
  EXPECT_EQ(f.h.cursor.cursorPos, 5);
}

TEST(SearchScreen, TheMenuHighlightsTheLastCommand) {
  Fixture f({"the cat"});
  f.F5("R", "cat", "N", "dog");
  f.h.Run("F5");  // the menu waits
  EXPECT_EQ(f.h.Text(6, 5, 11), Cp437("╔═════════╗"));
  EXPECT_EQ(f.h.Text(7, 5, 11), Cp437("║ Search  ║"));
  EXPECT_EQ(f.h.Text(8, 5, 11), Cp437("║ Replace ║"));
  EXPECT_EQ(f.h.Text(9, 5, 11), Cp437("╚═════════╝"));
  const uint8_t dialog = tarvex::ColourAttr(8, 3), reversed = tarvex::ColourAttr(3, 8);
  EXPECT_EQ(f.h.Attr(8, 6), reversed);
  EXPECT_EQ(f.h.Attr(7, 6), dialog);
  EXPECT_EQ(f.h.Attr(7, 7), tarvex::ColourAttr(15, 3));  // the hot letter S
}

TEST(SearchScreen, TheOptionsBoxAndItsField) {
  Fixture f({"the cat"});
  f.h.Run("F5 S cat Enter wg");
  const char* help[] = {"Search options", "W - Whole words only", "I - Ignore case", "N - No query on replace",
                        "G - Global (full document)"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(f.h.Text(7 + k, 7, static_cast<int>(std::string(help[k]).size())), help[k]);
  EXPECT_EQ(f.h.Text(6, 5, 1), Cp437("╔"));
  EXPECT_EQ(f.h.Text(12, 34, 1), Cp437("╝"));
  EXPECT_EQ(f.h.Text(6, 40, 9), Cp437("╔═══════╗"));
  EXPECT_EQ(f.h.Text(7, 40, 9), Cp437("║ WG    ║"));
  EXPECT_EQ(f.h.con.screen().cursorRow, 7);
  EXPECT_EQ(f.h.con.screen().cursorCol, 44);
}

TEST(SearchScreen, TheFoundLineIsShownOnTheFirstWindowRow) {
  std::vector<std::string> lines(40, "filler");
  lines[29] = "here is the word";
  Fixture f(lines);
  f.h.Run("Down Down Down");
  EXPECT_EQ(f.h.cursor.cursorRow, 7);
  f.F5("S", "word", "");
  EXPECT_EQ(f.h.cursor.currentLine, 30);
  EXPECT_EQ(f.h.cursor.cursorRow, 4);
  EXPECT_EQ(f.h.Text(4, 2, 17), "here is the word ");
  EXPECT_EQ(f.h.Text(5, 2, 7), "filler ");
  EXPECT_EQ(f.h.con.screen().cursorRow, 4);
  EXPECT_EQ(f.h.con.screen().cursorCol, 14);
  EXPECT_EQ(f.h.Text(1, 60, 6), "    30");
}

TEST(SearchScreen, AnOccurrenceBeyondTheWindowScrollsTheViewAndTheEndKeepsTheRow) {
  Fixture f({std::string(99, '-') + " word", "last"});
  f.F5("S", "word", "");
  EXPECT_EQ(f.h.cursor.viewLeft, 51);
  EXPECT_EQ(f.h.cursor.cursorCol, 101);
  EXPECT_EQ(f.h.con.screen().cursorCol, 52);
  EXPECT_EQ(f.h.Text(4, 51, 5), " word");
  f.h.Run("Down Shift-F5");  // on line 2, row 5: not found any more
  EXPECT_TRUE(f.AtEndOfDocument());
  EXPECT_EQ(f.h.cursor.cursorRow, 5);
  EXPECT_EQ(f.h.cursor.viewLeft, 1);
  EXPECT_EQ(f.h.Text(5, 2, 5), "last ");
  EXPECT_EQ(f.h.Text(4, 2, 5), "-----");
}

TEST(Replace, LongLinesGrowAndShowThroughScrolling) {
  Fixture f({"x x x x x x x x x x"});
  f.F5("R", "x", "N", "longer-word");
  EXPECT_EQ(f.h.doc.lines[1].size(), 10u * 11u + 9u);
  EXPECT_EQ(f.h.cursor.cursorCol, 120);
  EXPECT_EQ(f.h.cursor.viewLeft, 51);
}

}  // namespace
}  // namespace tarvex_test
