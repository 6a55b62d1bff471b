// The menu tree through the real program: ESC on the main screen, keys, and what comes back.
#include "tarvex3/menu_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/pure/headless.h"
#include "console/pure/windows.h"
#include "tarvex3/main_screen.h"
#include "tests/tarvex3/harness.h"

namespace tarvex3_test {
namespace {

using console::WindowAttr;
using tarvex3::MenuId;

// Text longer than the width is cut, so an expected entry has to fit its menu.
std::string Pad(std::string text, int width) {
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

// The menus whose windows are open, in MenuId order.
std::vector<MenuId> OpenMenus(const Harness& h) {
  std::vector<MenuId> open;
  // A nonzero window handle is what marks a menu as open, so closing a menu has to clear its
  // handle.
  for (size_t i = 0; i < tarvex3::kMenuCount; ++i)
    if (h.menus.menus[i].window) open.push_back(static_cast<MenuId>(i));
  return open;
}

// A program on its main screen with the colours of the three menu groups set apart.
constexpr std::string_view kMenuColours = "COL03= 0\r\nCOL04= 7\r\nCOL05= 0\r\nCOL06= 3\r\nCOL07= 0\r\nCOL08= 2\r\n";

TEST(MenuTree, EveryMenuOpensAtItsPlaceWithItsTitleEntriesHotLettersAndColours) {
  struct Case {
    const char* keys;
    MenuId id;
    // Rows and columns count from 0 and width is the inner width without the frame. Main at column
    // 1, row 3, with width 9 and five entries therefore ends at column 11, row 9.
    int left, top, width;
    const char* title;
    std::vector<std::string> entries;
    // One letter for each entry, in entry order. The first is not compared, because the bar covers
    // that entry.
    const char* hot;
    int bg;  // of the colour group; the foreground is black and hot letters white
  };
  const std::vector<Case> cases = {
      {"Esc", MenuId::Main, 1, 3, 9, "Main", {" File", " Edit", " Options", " Printer", " Misc."}, "FEOPM", 7},
      {"Esc F", MenuId::File, 3, 4, 20, "File",
       {" Load file", " Save - file", " Ascii save - file", " Print - file", " Wordcount - file", " Copy", " Rename",
        " Delete", " Next", " Quit"},
       "LSAPWCRDNQ", 3},
      {"Esc E", MenuId::Edit, 3, 4, 10, "Edit",
       {" Block", " Search", " Replace", " Next", " Bookmark", " Goto", " Delete", " Undelete"}, "BSRNBGDU", 3},
      {"Esc O", MenuId::Options, 3, 4, 21, "Options",
       {" Wordwrap - OFF", " Autoindent - OFF", " Effects - OFF", " Justification - OFF", " autoSave - OFF",
        " Print options"},
       "WAEJSP", 3},
      {"Esc P", MenuId::Printer, 3, 4, 12, "Printer", {" Effects", " User codes", " Macros", " Control"}, "EUMC", 3},
      {"Esc M", MenuId::Misc, 3, 4, 17, "Misc",
       {" Calculator", " Dos shell", " Alternate chars", " Line Draw", " Typewriter"}, "CDALT", 3},
      {"Esc E Enter", MenuId::Block, 5, 5, 8, "Block", {" Mark", " Remove", " Copy", " Paste"}, "MRCP", 2},
      {"Esc E D", MenuId::Delete, 5, 5, 11, "Delete", {" To", " Line", " paraGraph", " Page", " Document"}, "TLGPD",
       2},
      {"Esc P E", MenuId::Effects, 5, 5, 15, "Effects",
       {" NLQ", " Elite", " enLarged", " Condensed", " Bold", " Underline", " Double strike", " Proportional",
        " Italic", " Superscript", " subscRipt"},
       "NELCBUDPISR", 2},
      {"Esc P C", MenuId::Control, 5, 5, 15, "Control",
       {" Line feed", " Form feed", " Character set", " line Spacing", " Micro spacing", " Page length", " Reset"},
       "LFCSMPR", 2},
      // Exactly over Effects.
      {"Esc P E Enter", MenuId::OnOff, 5, 5, 8, "On/Off", {"  On", "  oFf"}, "OF", 2},
  };
  for (const Case& c : cases) {
    // A fresh program for each case: menus remember their bar, and one left on another entry would
    // change what Enter opens and which line is highlighted.
    Harness h(kMenuColours);
    h.Start("Space");
    // The script ends while the program waits for the next key, so the menu opened last is still
    // on the screen.
    h.Run(c.keys);
    const tarvex3::PopupMenu& m = h.menus.Menu(c.id);
    ASSERT_TRUE(m.window) << c.keys;
    EXPECT_EQ(h.windows.TopWin(), m.window) << c.keys;
    const auto g = h.windows.GeometryOf(m.window);
    const int count = static_cast<int>(c.entries.size());
    EXPECT_EQ((std::vector{g.left, g.top, g.right, g.bottom}),
              (std::vector{c.left, c.top, c.left + c.width + 1, c.top + count + 1}))
        << c.keys;
    EXPECT_EQ(m.count, count) << c.keys;

    // The bar swaps the two colours of the group. With background 7, normal text is 0 on 7, the
    // bar 7 on 0 and a hot letter 15 on 7.
    const uint8_t normal = WindowAttr(0, c.bg), bar = WindowAttr(c.bg, 0), hot = WindowAttr(15, c.bg);
    // Integer division puts the odd column after the title: Block in a width of 8 leaves 3
    // columns, 1 before the title and 2 behind it.
    const int before = (c.width - static_cast<int>(std::string_view(c.title).size())) / 2;
    const std::string top = Cp437("╔") + std::string(static_cast<size_t>(before), '\xCD') + c.title;
    EXPECT_EQ(h.Text(c.top, c.left, static_cast<int>(top.size())), top) << c.keys;
    EXPECT_EQ(h.Text(c.top, c.left + c.width + 1, 1), Cp437("╗")) << c.keys;
    EXPECT_EQ(h.Text(c.top + count + 1, c.left, c.width + 2),
              Cp437("╚") + std::string(static_cast<size_t>(c.width), '\xCD') + Cp437("╝"))
        << c.keys;
    for (int col = c.left; col <= c.left + c.width + 1; ++col) EXPECT_EQ(h.Attr(c.top, col), normal) << c.keys;
    for (int i = 0; i < count; ++i) {
      const int row = c.top + 1 + i;
      EXPECT_EQ(h.Text(row, c.left, c.width + 2), Cp437("║") + Pad(c.entries[i], c.width) + Cp437("║"))
          << c.keys << " entry " << i;
      // The bar on the first entry; on each other entry exactly its hot letter stands out.
      std::string hotLetters;
      // Collects the characters shown in the hot colour. Comparing the result with a single letter
      // below fails for a missing hot letter, a wrong one or a second one.
      for (int col = c.left + 1; col <= c.left + c.width; ++col) {
        const uint8_t a = h.Attr(row, col);
        if (i == 0) {
          EXPECT_EQ(a, bar) << c.keys << " column " << col;
        } else if (a == hot) {
          hotLetters += h.Text(row, col, 1);
        } else {
          EXPECT_EQ(a, normal) << c.keys << " entry " << i << " column " << col;
        }
      }
      if (i > 0) {
        EXPECT_EQ(hotLetters, std::string(1, c.hot[i])) << c.keys << " entry " << i;
      }
    }
    EXPECT_FALSE(h.con.screen().cursorVisible) << c.keys;
  }
}

TEST(MenuTree, TheLevelsBelowShowTheirChoiceWithoutHotLetters) {
  Harness h;
  h.Start("Space");
  h.Run("Esc P E");
  EXPECT_EQ((OpenMenus(h)), (std::vector{MenuId::Main, MenuId::Printer, MenuId::Effects}));
  // Each level's own cells, under the levels above it.
  auto attrs = [&h](MenuId id, int entry) {
    const tarvex3::PopupMenu& m = h.menus.Menu(id);
    std::string look;
    for (int x = 1; x <= m.width; ++x) {
      const uint8_t a = h.windows.CellAt(m.window, x, entry + 1).attr;
      // A cell in the hot letter colour would give '?', so a row of nothing but 'n' proves that
      // the letter has lost its highlight.
      look += a == m.barAttr ? 'b' : a == m.normalAttr ? 'n' : '?';
    }
    return look;
  };
  EXPECT_EQ(attrs(MenuId::Main, 3), std::string(9, 'b'));  // Printer chosen
  EXPECT_EQ(attrs(MenuId::Main, 0), std::string(9, 'n'));  // File's F plain
  EXPECT_EQ(attrs(MenuId::Printer, 0), std::string(12, 'b'));
  EXPECT_EQ(attrs(MenuId::Printer, 3), std::string(12, 'n'));
}

// Every entry reached by Down and Enter from a fresh start: what it returns, or what it opens.
TEST(MenuTree, EveryCodeFromOneToSixtyOneIsReturnedByExactlyOneEntry) {
  // Supplies the entry counts for the walk; no key is sent to its menus.
  Harness built;
  built.Start("Space");
  std::map<int, std::vector<std::string>> byCode;
  std::vector<std::pair<MenuId, int>> stayOpen;
  // Follows the menu tree depth first. `path` holds the keys that open `menu`, and `open` the
  // menus that are then open. It is a std::function so that the lambda can call itself.
  std::function<void(const std::string&, MenuId, const std::vector<MenuId>&)> walk =
      [&](const std::string& path, MenuId menu, const std::vector<MenuId>& open) {
        for (int i = 0; i < built.menus.Menu(menu).count; ++i) {
          std::string keys = path;
          // Entry i is i steps below the first, where the bar of a fresh program stands: entry 2
          // of Main is "Esc Down Down Enter".
          for (int d = 0; d < i; ++d) keys += " Down";
          keys += " Enter";
          Harness h;
          h.Start("Space");
          h.Run(keys);
          const std::vector<MenuId> after = OpenMenus(h);
          // Comparing the open menus before and after Enter tells the three kinds of entry apart:
          // none open means a command was chosen, the same set means the entry acted in place, and
          // one more means a submenu.
          if (after.empty()) {
            byCode[h.startup.commandCode].push_back(keys);
          } else if (after == open) {
            EXPECT_EQ(h.startup.commandCode, 0) << keys;
            stayOpen.emplace_back(menu, i);
          } else {
            // On failure this leaves the current call of walk and no more; the calls above it
            // carry on with their next entry.
            ASSERT_EQ(after.size(), open.size() + 1) << keys;
            // OpenMenus sorts by id and not by time of opening, so the new menu is found as the
            // one that was not open before.
            const MenuId top = *std::find_if(after.begin(), after.end(), [&open](MenuId id) {
              return std::find(open.begin(), open.end(), id) == open.end();
            });
            walk(keys, top, after);
          }
        }
      };
  walk("Esc", MenuId::Main, {MenuId::Main});

  for (const auto& [code, paths] : byCode) EXPECT_EQ(paths.size(), 1u) << "code " << code << ": " << paths[0];
  // Together with the lowest code 1 and the highest 61, 61 different codes leave no gap in the
  // range.
  EXPECT_EQ(byCode.size(), 61u);
  EXPECT_EQ(byCode.begin()->first, 1);
  EXPECT_EQ(byCode.rbegin()->first, 61);
  // The options and Delete's Document choose nothing and leave their menu open.
  EXPECT_EQ(stayOpen, (std::vector<std::pair<MenuId, int>>{
                          {MenuId::Delete, 4},
                          {MenuId::Options, 0},
                          {MenuId::Options, 1},
                          {MenuId::Options, 2},
                          {MenuId::Options, 3},
                          {MenuId::Options, 4},
                      }));
}

// The keys of every command by its hot letters; afterwards every menu is closed and the main screen is as it
// was (Quit ends the program).
TEST(MenuTree, TheHotLettersOfEveryCommandReachItsCodeAndCloseEveryMenu) {
  // Block is reached with Enter on Edit's first entry, because B pressed there goes to Bookmark.
  std::vector<std::pair<std::string, int>> cases = {
      {"F L", 1},       {"F S", 2},       {"F A", 3},       {"F P", 4},       {"F W", 5},       {"F C", 6},
      {"F R", 7},       {"F D", 8},       {"F N", 9},       {"F Q", 10},      {"E D T", 11},    {"E D L", 12},
      {"E D G", 13},    {"E D P", 14},    {"E Enter M", 15}, {"E Enter R", 16}, {"E Enter C", 17}, {"E Enter P", 18},
      {"E S", 19},      {"E R", 20},      {"E N", 21},      {"E B", 22},      {"E G", 23},      {"E U", 24},
      {"O P", 25},      {"P C L", 48},    {"P C F", 49},    {"P C C", 50},    {"P C S", 51},    {"P C M", 52},
      {"P C P", 53},    {"P C R", 54},    {"P U", 55},      {"P M", 56},      {"M C", 57},      {"M D", 58},
      {"M A", 59},      {"M L", 60},      {"M T", 61},
  };
  // Effect i, On or oFf: 26 + 2 i, plus 1 for Off.
  const std::string effects = "NELCBUDPISR";
  // Bold is effect 4 and gives 34 for On and 35 for Off; the last effect gives 46 and 47, just
  // below Line feed's 48.
  for (size_t i = 0; i < effects.size(); ++i) {
    cases.emplace_back(std::string("P E ") + effects[i] + " O", 26 + 2 * static_cast<int>(i));
    cases.emplace_back(std::string("P E ") + effects[i] + " F", 27 + 2 * static_cast<int>(i));
  }
  // 39 commands from the list and 22 from the eleven effects.
  ASSERT_EQ(cases.size(), 61u);
  for (const auto& [keys, code] : cases) {
    Harness h;
    h.Start("Space", {"one.txt", "two.txt"});
    // A copy taken before the first key, to compare with the screen once the menus have closed.
    const console::Screen mainScreen = h.con.screen();
    h.Run("Esc " + keys);
    EXPECT_EQ(h.startup.commandCode, code) << keys;
    EXPECT_TRUE(OpenMenus(h).empty()) << keys;
    // Quit lets the key loop return, so Run goes on to EndFrontEnd. After the other commands the
    // loop waits for a key and the end of the script stops it on the main screen.
    if (code == tarvex3::kQuitCode) {
      EXPECT_EQ(h.startup.phase, tarvex3::Phase::Ended);
      EXPECT_EQ(h.Row(0), Pad("Tarvex 3.0", 80));
    } else {
      EXPECT_EQ(h.startup.phase, tarvex3::Phase::MainScreen) << keys;
      EXPECT_EQ(h.con.screen(), mainScreen) << keys;
      EXPECT_EQ(h.Text(3, 1, 7), "ONE.TXT") << keys;
    }
  }
}

TEST(MenuTree, EscAndEnterAtTheStartAndTheMainMenuReopensOnItsLastChoice) {
  Harness h;
  h.Start("Space");
  h.Run("Esc Esc");
  EXPECT_EQ(h.startup.commandCode, 0);
  EXPECT_TRUE(OpenMenus(h).empty());
  // Continues the same program: the earlier Run ended back on the main screen, where Run may be
  // called again.
  h.Run("Esc Enter Enter");
  EXPECT_EQ(h.startup.commandCode, 1);  // File, Load file

  Harness m;
  m.Start("Space");
  // T closes the menus with code 61 and the last Esc opens Main again. No command follows, so the
  // code is still 61.
  m.Run("Esc M T Esc");
  EXPECT_EQ(m.startup.commandCode, 61);
  EXPECT_EQ(m.menus.Menu(MenuId::Main).selected, 4);  // the bar on Misc
  // Main's top is row 3, so entry 4 stands on row 3 + 1 + 4 = 8; column 2 is the first inside the
  // frame.
  EXPECT_EQ(m.Attr(8, 2), m.menus.Menu(MenuId::Main).barAttr);
}

TEST(MenuTree, EditsSharedBChoosesBookmarkThenBlockAndEditReopensOnBookmark) {
  Harness h;
  h.Start("Space");
  // The search for a hot letter starts behind the bar and wraps round. From Block, entry 0, B
  // finds Bookmark, entry 4; with the bar on Bookmark the next B comes round to Block.
  h.Run("Esc E B");
  EXPECT_EQ(h.startup.commandCode, 22);
  Harness again;
  again.Start("Space");
  again.Run("Esc E B Esc E");
  const tarvex3::PopupMenu& edit = again.menus.Menu(MenuId::Edit);
  EXPECT_EQ(edit.selected, 4);
  // Column 4 is the blank in front of the entry's text, so a hot letter cannot disturb the
  // comparison.
  EXPECT_EQ(again.Attr(9, 4), edit.barAttr);  // Bookmark's line under the bar
  EXPECT_EQ(again.Attr(5, 4), edit.normalAttr);
  Harness block;
  block.Start("Space");
  block.Run("Esc E B Esc E B");
  EXPECT_EQ((OpenMenus(block)), (std::vector{MenuId::Main, MenuId::Edit, MenuId::Block}));
  EXPECT_EQ(block.menus.Menu(MenuId::Edit).selected, 0);
}

TEST(MenuTree, EscClosesOneLevelAtATimeFromOnOffBackToTheMainScreen) {
  // Level n is what should be open after n Escs, starting from the On/Off menu that B opens for
  // Bold.
  const std::vector<std::vector<MenuId>> levels = {
      {MenuId::Main, MenuId::Printer, MenuId::Effects, MenuId::OnOff},
      {MenuId::Main, MenuId::Printer, MenuId::Effects},
      {MenuId::Main, MenuId::Printer},
      {MenuId::Main},
      {},
  };
  std::string keys = "Esc P E B";
  for (const auto& open : levels) {
    Harness h;
    h.Start("Space");
    const console::Screen mainScreen = h.con.screen();
    h.Run(keys);
    EXPECT_EQ(OpenMenus(h), open) << keys;
    EXPECT_EQ(h.startup.commandCode, 0) << keys;
    if (open.empty()) {
      // The whole screen is compared, so closing the last menu must bring back all it covered,
      // cursor state included if Screen compares it.
      EXPECT_EQ(h.con.screen(), mainScreen);
    } else {
      EXPECT_EQ(h.windows.TopWin(), h.menus.Menu(open.back()).window) << keys;
    }
    keys += " Esc";
  }
  // The bars stay where they were: Effects on Bold, after On/Off went.
  Harness h;
  h.Start("Space");
  h.Run("Esc P E B Esc");
  EXPECT_EQ(h.menus.Menu(MenuId::Effects).selected, 4);
}

TEST(MenuTree, HelpDoesNothingVisibleAtAnyLevel) {
  Harness h;
  h.Start("Space");
  std::vector<console::Screen> shown;
  // Set after Start, so the first screen recorded is the main screen waiting for Esc.
  h.con.onShow = [&shown](const console::Screen& s) { shown.push_back(s); };
  h.Run("Esc F1 P F1 E F1 B F1");
  // A screen is shown before each key and once more when the script is used up.
  ASSERT_EQ(shown.size(), 9u);
  // Key k is read after shown[k] and its result is shown[k + 1], with Esc as key 0 and the first
  // F1 as key 1.
  for (size_t key : {1u, 3u, 5u, 7u}) EXPECT_EQ(shown[key], shown[key + 1]) << "F1 as key " << key;
  EXPECT_EQ(OpenMenus(h).size(), 4u);
  EXPECT_FALSE(h.windows.IsShown(h.screenWindows.help));
}

TEST(MenuTree, OptionsToggleInPlaceAndKeepTheirStateForTheRun) {
  Harness h;
  h.Start("Space");
  // A is pressed twice and so ends where it began, while W and S are each pressed once and end up
  // on.
  h.Run("Esc O W A A S");
  EXPECT_EQ(OpenMenus(h), (std::vector{MenuId::Main, MenuId::Options}));
  // The padding matters: ON is shorter than OFF, and a leftover F behind it would fail the
  // comparison.
  EXPECT_EQ(h.Text(5, 4, 21), Pad(" Wordwrap - ON", 21));
  EXPECT_EQ(h.Text(6, 4, 21), Pad(" Autoindent - OFF", 21));
  EXPECT_EQ(h.Text(9, 4, 21), Pad(" autoSave - ON", 21));
  EXPECT_EQ(h.menus.Menu(MenuId::Options).selected, 4);
  // The bar moves to the entry chosen by letter even though the menu stays open, and covers the
  // full inner width, columns 4 to 24.
  for (int col = 4; col <= 24; ++col) EXPECT_EQ(h.Attr(9, col), h.menus.Menu(MenuId::Options).barAttr) << col;
  EXPECT_TRUE(h.settings.wordWrap);
  EXPECT_FALSE(h.settings.autoIndent);
  EXPECT_FALSE(h.settings.effectsOption);
  EXPECT_FALSE(h.settings.justification);
  EXPECT_TRUE(h.settings.autoSave);

  Harness r;
  r.Start("Space");
  r.Run("Esc O W Esc Esc Esc E Enter Esc Esc O");  // away to the main screen and through Edit, and back
  EXPECT_EQ(r.Text(5, 4, 21), Pad(" Wordwrap - ON", 21));
  EXPECT_EQ(r.menus.Menu(MenuId::Options).selected, 0);
  EXPECT_TRUE(r.settings.wordWrap);

  // From the configuration, at the first opening.
  Harness c("WWRAP= on\r\nJUSTY= on\r\n");
  c.Start("Space");
  c.Run("Esc O");
  EXPECT_EQ(c.Text(5, 4, 21), Pad(" Wordwrap - ON", 21));
  EXPECT_EQ(c.Text(8, 4, 21), Pad(" Justification - ON", 21));
  // An option the configuration does not name keeps its default.
  EXPECT_EQ(c.Text(7, 4, 21), Pad(" Effects - OFF", 21));
}

TEST(MenuTree, DeleteDocumentChoosesNothingAndLeavesDeleteOpen) {
  Harness h;
  h.Start("Space");
  // The first D opens Delete from Edit and the second picks Document. Esc then closes Delete
  // alone, which shows that neither Document nor F1 had closed it.
  h.Run("Esc E D D F1 Esc");
  EXPECT_EQ(OpenMenus(h), (std::vector{MenuId::Main, MenuId::Edit}));
  // The bar position outlives the window, so it can be read after the menu has closed.
  EXPECT_EQ(h.menus.Menu(MenuId::Delete).selected, 4);
  Harness t;
  t.Start("Space");
  // Delete still takes keys after Document, so T returns its usual code.
  t.Run("Esc E D D T");
  EXPECT_EQ(t.startup.commandCode, 11);
  EXPECT_TRUE(OpenMenus(t).empty());
}

TEST(MenuTree, AMovedMenuReopensAtItsPlaceAndItsSubMenusKeepTheirOwn) {
  Harness h;
  h.Start("Space");
  // Main starts at column 1, row 3. Left cannot take it further, so Right gives column 2 and
  // Ctrl-Down row 4. The two Escs close and reopen it before F.
  h.Run("Esc Left Right Ctrl-Down Esc Esc F");
  const auto main = h.windows.GeometryOf(h.menus.Menu(MenuId::Main).window);
  EXPECT_EQ((std::vector{main.left, main.top}), (std::vector{2, 4}));
  const auto file = h.windows.GeometryOf(h.menus.Menu(MenuId::File).window);
  EXPECT_EQ((std::vector{file.left, file.top}), (std::vector{3, 4}));
  // Main's top border now runs along the same row and would show its title within these six cells,
  // so the match proves that File is drawn above it.
  EXPECT_EQ(h.Text(4, 3, 6), Cp437("╔═════"));  // File over Main
}

TEST(MenuTree, TheFileEntriesSayBlockWhenABlockIsMarked) {
  Harness h;
  h.Start("Space");
  // No Esc in front: MenuCommand is called directly and opens Main itself.
  h.con.Keys("F");
  // Run is not involved here, so the end of the script comes through to the test and has to be
  // caught in it.
  EXPECT_THROW(tarvex3::MenuCommand(h.fe, tarvex3::TextTarget::Block), console::ScriptEnd);
  EXPECT_EQ(h.Text(6, 4, 20), Pad(" Save - block", 20));
  EXPECT_EQ(h.Text(9, 4, 20), Pad(" Wordcount - block", 20));
  // Copy carries no file or block suffix and reads the same for either target.
  EXPECT_EQ(h.Text(10, 4, 20), Pad(" Copy", 20));
}

}  // namespace
}  // namespace tarvex3_test
