// The pop-up engine on its own: one menu over a dotted background, keys from a script.
#include "tarvex3/popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pure/headless.h"
#include "console/pure/windows.h"
#include "tarvex3/keyboard.h"
#include "tarvex3/screen_windows.h"
#include "tests/support/cp437_text.h"

namespace tarvex3 {
namespace {

using console::WindowAttr;
using testing_support::Cp437;

// Blue on red with white hot letters.
constexpr MenuColours kColours{1, 4, 15};
constexpr uint8_t kNormal = WindowAttr(1, 4);
constexpr uint8_t kBar = WindowAttr(4, 1);
constexpr uint8_t kHot = WindowAttr(15, 4);

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

struct Engine {
  console::HeadlessConsole con;
  console::TextWindows win{con.screen()};
  KeyboardState kb;
  bool hotLetterFound = false;
  PopupIo io{win, con, kb, hotLetterFound};
  PopupMenu menu;

  // The test menu at (3,4), ten columns wide: Block and Bookmark share B, Quit's Q is Page Down's code.
  Engine() {
    KeyboardInit(con, kb);
    win.OpenWin(console::MakeWindowSpec(0, 0, 79, 24, 7, 0, console::WindowCursor::Hidden, console::LineWrap::Off,
                                        console::StartAs::Shown, console::WindowFrame::None, kNoFrame, 7, 0));
    for (int y = 1; y <= 25; ++y) win.PutText(1, y, std::string(80, '.'), 80);
    InitPopup(menu, "Test", 3, 4, 10, kColours);
    for (auto [text, hot] : {std::pair{" Block", 'B'}, {" Search", 'S'}, {" Bookmark", 'B'}, {" Quit", 'Q'}})
      AddPopupItem(menu, text, hot);
  }

  int16_t Choose(std::string_view keys) {
    con.Keys(keys);
    return ChoosePopup(io, menu);
  }
  // Chooses until the script is used up: the menu is waiting for a key.
  void ChooseAndWait(std::string_view keys) { EXPECT_THROW(Choose(keys), console::ScriptEnd) << keys; }

  std::string Text(int row, int col, int n) const { return con.screen().Text(row + 1, col + 1, n); }
  uint8_t Attr(int row, int col) const { return con.screen().At(row + 1, col + 1).attr; }
  // The attributes of entry i's interior cells, as a string of 'n' (normal), 'b' (bar), 'h' (hot), '?'.
  std::string Look(int i) const {
    std::string look;
    for (int col = 0; col < menu.width; ++col) {
      const uint8_t a = Attr(menu.top + 1 + i, menu.left + 1 + col);
      look += a == kNormal ? 'n' : a == kBar ? 'b' : a == kHot ? 'h' : '?';
    }
    return look;
  }
};

TEST(Popup, InitDerivesTheAttributesAndEntriesArePaddedWithTheirHotLetters) {
  PopupMenu m;
  InitPopup(m, "A long title", 5, 6, 11, MenuColours{0, 3, 14});
  EXPECT_EQ(std::string(m.title.data()), "A long tit");
  EXPECT_EQ(m.normalAttr, 0x30);
  EXPECT_EQ(m.barAttr, 0x03);
  EXPECT_EQ(m.hotAttr, 0x3E);
  EXPECT_FALSE(m.window);

  struct Case {
    const char* text;
    char hot;
    const char* padded;
    int hotPos;
  };
  const std::vector<Case> cases = {
      {" paraGraph", 'G', " paraGraph ", 5},
      {" autoSave -", 'S', " autoSave -", 5},  // the first capital S, not a lower-case s
      {" Page", 'P', " Page      ", 1},
      {" Line Draw", 'W', " Line Draw ", 0},  // no W: the leading blank, which no key chooses
      {" past the widtH", 'H', " past the widtH", 0},  // H only past the width
      {" a text longer than the 24 allowed", 'T', " a text longer than the ", 0},
  };
  for (const Case& c : cases) AddPopupItem(m, c.text, c.hot);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(std::string(m.items[i].text.data()), cases[i].padded) << cases[i].text;
    EXPECT_EQ(m.items[i].hotPos, cases[i].hotPos) << cases[i].text;
    EXPECT_EQ(m.items[i].y, i);
  }
  for (int i = static_cast<int>(cases.size()); i < 12; ++i) AddPopupItem(m, " More", 'M');
  EXPECT_EQ(m.count, 12);
  AddPopupItem(m, " Thirteenth", 'T');
  EXPECT_EQ(m.count, 12);
  EXPECT_EQ(std::string(m.items[11].text.data()), " More      ");
}

TEST(Popup, OpenShowsTheFramedMenuAndCloseShowsWhatItCovered) {
  Engine e;
  OpenPopup(e.win, e.menu);
  ASSERT_TRUE(e.menu.window);
  const auto g = e.win.GeometryOf(e.menu.window);
  EXPECT_EQ((std::vector{g.left, g.top, g.right, g.bottom}), (std::vector{3, 4, 14, 9}));
  EXPECT_EQ(e.win.TopWin(), e.menu.window);
  EXPECT_EQ(e.win.CurrentWin(), e.menu.window);
  EXPECT_EQ(e.Text(4, 2, 14), Cp437(".╔═══Test═══╗."));
  EXPECT_EQ(e.Text(5, 3, 12), Cp437("║ Block    ║"));
  EXPECT_EQ(e.Text(8, 3, 12), Cp437("║ Quit     ║"));
  EXPECT_EQ(e.Text(9, 3, 12), Cp437("╚══════════╝"));
  for (int col : {3, 7, 14}) EXPECT_EQ(e.Attr(4, col), kNormal) << col;  // frame and title
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e.Look(i), "nnnnnnnnnn") << i;
  EXPECT_FALSE(e.con.screen().cursorVisible);

  ClosePopup(e.win, e.menu);
  EXPECT_FALSE(e.menu.window);
  for (int row = 4; row <= 9; ++row) EXPECT_EQ(e.Text(row, 0, 80), std::string(80, '.')) << row;
}

TEST(Popup, BarKeysHotLettersEnterEscAndHelp) {
  struct Case {
    const char* keys;
    uint16_t barBefore;
    int16_t result;
    uint16_t barAfter;
  };
  const std::vector<Case> cases = {
      {"Enter", 0, 0, 0},
      {"Up Enter", 0, 3, 3},                      // from the first entry to the last
      {"Down Down Down Down Enter", 0, 0, 0},     // from the last entry to the first
      {"Down Up Down Enter", 0, 1, 1},
      {"s", 0, 1, 1},                              // lower case as well as capitals
      {"S", 3, 1, 1},
      {"b", 0, 2, 2},                              // B on Block chooses Bookmark
      {"b", 2, 0, 0},                              // and on Bookmark, Block
      {"q", 3, 3, 3},                              // the bar's own entry when it alone has the letter
      {"x 7 Space Enter", 1, 1, 1},                // no hot letter: nothing changes
      {"PgDn Alt-Q Home F2 Enter", 0, 0, 0},       // other extended keys are passed over (PgDn is 51h, Q)
      {"Ctrl-Q Enter", 0, 0, 0},                   // a control character is no hot letter
      {"Ctrl-M", 2, 2, 2},                         // CR chooses like Enter
      {"Esc", 2, kPopupEscape, 2},
      {"Down F1", 0, kPopupHelp, 1},
  };
  for (const Case& c : cases) {
    Engine e;
    OpenPopup(e.win, e.menu);
    e.menu.selected = c.barBefore;
    EXPECT_EQ(e.Choose(c.keys), c.result) << c.keys;
    EXPECT_EQ(e.menu.selected, c.barAfter) << c.keys;
    EXPECT_TRUE(e.con.ScriptUsedUp()) << c.keys;
    EXPECT_TRUE(e.menu.window) << c.keys;
  }
}

TEST(Popup, TheLookWhileChoosingAfterAChoiceAndAfterEscOrHelp) {
  Engine e;
  OpenPopup(e.win, e.menu);
  e.ChooseAndWait("Down 7");
  // Choosing: the bar in its colours, the hot letters of the other entries standing out.
  EXPECT_EQ(e.Look(0), "nhnnnnnnnn");
  EXPECT_EQ(e.Look(1), "bbbbbbbbbb");
  EXPECT_EQ(e.Look(2), "nhnnnnnnnn");
  EXPECT_EQ(e.Look(3), "nhnnnnnnnn");
  const console::Screen choosing = e.con.screen();

  EXPECT_EQ(e.Choose("F1"), kPopupHelp);
  EXPECT_EQ(e.con.screen(), choosing);
  EXPECT_EQ(e.Choose("Esc"), kPopupEscape);
  EXPECT_EQ(e.con.screen(), choosing);

  // After a choice: the bar stays on it and no hot letter stands out.
  EXPECT_EQ(e.Choose("Down Enter"), 2);
  EXPECT_EQ(e.Look(0), "nnnnnnnnnn");
  EXPECT_EQ(e.Look(1), "nnnnnnnnnn");
  EXPECT_EQ(e.Look(2), "bbbbbbbbbb");
  EXPECT_EQ(e.Look(3), "nnnnnnnnnn");
  EXPECT_EQ(e.Text(7, 4, 10), " Bookmark ");
}

TEST(Popup, SetItemValueWritesAfterTheDashAndShowsAtOnce) {
  Engine e;
  InitPopup(e.menu, "Options", 3, 4, 21, kColours);
  AddPopupItem(e.menu, " Wordwrap -", 'W');
  AddPopupItem(e.menu, " Justification -", 'J');
  AddPopupItem(e.menu, " Print options", 'P');
  SetItemValue(e.win, e.menu, 0, "OFF");  // closed: only the text
  EXPECT_EQ(std::string(e.menu.items[0].text.data()), Pad(" Wordwrap - OFF", 21));
  EXPECT_EQ(e.Text(5, 4, 21), std::string(21, '.'));

  OpenPopup(e.win, e.menu);
  EXPECT_EQ(e.Text(5, 4, 21), Pad(" Wordwrap - OFF", 21));
  SetItemValue(e.win, e.menu, 0, "ON");
  SetItemValue(e.win, e.menu, 1, "OFF");
  SetItemValue(e.win, e.menu, 2, "ON");  // no dash: left alone
  EXPECT_EQ(e.Text(5, 4, 21), Pad(" Wordwrap - ON", 21));
  EXPECT_EQ(e.Text(6, 4, 21), " Justification - OFF ");
  EXPECT_EQ(e.Text(7, 4, 21), Pad(" Print options", 21));
  EXPECT_EQ(std::string(e.menu.items[0].text.data()), Pad(" Wordwrap - ON", 21));
  EXPECT_EQ(e.Look(0), std::string(21, 'n'));
  // A value never runs past the text.
  SetItemValue(e.win, e.menu, 1, "a value far too long for it");
  EXPECT_EQ(std::string(e.menu.items[1].text.data()), " Justification - a value");
  EXPECT_EQ(e.Text(6, 3, 23), Cp437("║ Justification - a va║"));
}

TEST(Popup, MovesStopAtColumnsOneAndSeventyNineAndRowsOneAndTwentyThree) {
  struct Case {
    const char* name;
    uint16_t left, top;
    std::string keys;
    uint16_t wantLeft, wantTop;
  };
  auto times = [](const char* key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += std::string(key) + " ";
    return keys;
  };
  const std::vector<Case> cases = {
      {"left frame on column 1", 1, 3, "Left", 1, 3},
      {"one step left", 2, 3, "Left Left", 1, 3},
      {"right frame stops on column 79", 60, 3, times("Right", 20), 68, 3},
      {"bottom frame stops on row 23", 3, 10, times("Ctrl-Down", 20), 3, 18},
      {"top frame stops on row 1", 3, 4, times("Ctrl-Up", 5), 3, 1},
      {"plain Up and Down move the bar, not the menu", 3, 4, "Up Down", 3, 4},
  };
  for (const Case& c : cases) {
    Engine e;
    e.menu.left = c.left;
    e.menu.top = c.top;
    OpenPopup(e.win, e.menu);
    EXPECT_EQ(e.Choose(c.keys + " Esc"), kPopupEscape) << c.name;
    EXPECT_EQ(e.menu.left, c.wantLeft) << c.name;
    EXPECT_EQ(e.menu.top, c.wantTop) << c.name;
    const auto g = e.win.GeometryOf(e.menu.window);
    EXPECT_EQ((std::vector{g.left, g.top, g.right, g.bottom}),
              (std::vector{c.wantLeft + 0, c.wantTop + 0, c.wantLeft + 11, c.wantTop + 5}))
        << c.name;
    EXPECT_EQ(e.Text(c.wantTop + 1, c.wantLeft, 12), Cp437("║ Block    ║")) << c.name;
  }
}

TEST(Popup, AMovedMenuReopensAtItsPlaceWithItsBarAndUncoversWhereItWas) {
  Engine e;
  OpenPopup(e.win, e.menu);
  EXPECT_EQ(e.Choose("Down Down Right Ctrl-Down Enter"), 2);
  EXPECT_EQ(e.Text(4, 3, 1), ".");  // the old corner shows the background again
  EXPECT_EQ(e.Text(5, 4, 12), Cp437("╔═══Test═══╗"));
  ClosePopup(e.win, e.menu);
  EXPECT_EQ(e.Text(5, 4, 12), std::string(12, '.'));

  OpenPopup(e.win, e.menu);
  const auto g = e.win.GeometryOf(e.menu.window);
  EXPECT_EQ((std::vector{g.left, g.top}), (std::vector{4, 5}));
  e.ChooseAndWait("");
  EXPECT_EQ(e.Look(2), "bbbbbbbbbb");
}

TEST(Popup, ReadMenuKeyClassifiesAndPassesOverOtherExtendedKeys) {
  struct Case {
    const char* keys;
    bool enhanced;
    MenuKey key;
    uint8_t ch;
  };
  const std::vector<Case> cases = {
      {"a", true, MenuKey::KeyChar, 'a'},
      {"Enter", true, MenuKey::KeyChar, 13},
      {"Esc", true, MenuKey::KeyEscape, 27},
      {"Up", true, MenuKey::KeyUp, 0x48},
      {"Down", true, MenuKey::KeyDown, 0x50},
      {"Left", true, MenuKey::KeyLeft, 0x4B},
      {"Right", true, MenuKey::KeyRight, 0x4D},
      {"Ctrl-Up", true, MenuKey::KeyCtrlUp, 0x8D},
      {"Ctrl-Down", true, MenuKey::KeyCtrlDown, 0x91},
      {"F1", true, MenuKey::KeyHelp, 0x3B},
      {"PgDn Del Shift-F1 F12 Z", true, MenuKey::KeyChar, 'Z'},
      {"Ctrl-Down Ctrl-Up Left", false, MenuKey::KeyLeft, 0x4B},  // the older keyboard drops Ctrl-Up/Down
  };
  for (const Case& c : cases) {
    console::HeadlessConsole con;
    con.enhancedKeyboard = c.enhanced;
    KeyboardState kb;
    KeyboardInit(con, kb);
    con.Keys(c.keys);
    const MenuKeyEvent ev = ReadMenuKey(con, kb);
    EXPECT_EQ(ev.key, c.key) << c.keys;
    EXPECT_EQ(ev.ch, c.ch) << c.keys;
    EXPECT_TRUE(con.ScriptUsedUp()) << c.keys;
  }
}

TEST(Popup, AMenuWithoutEntriesCannotOpenAndOffersNothing) {
  Engine e;
  InitPopup(e.menu, "Empty", 3, 4, 10, kColours);
  OpenPopup(e.win, e.menu);
  EXPECT_FALSE(e.menu.window);
  const console::Screen before = e.con.screen();
  e.con.Keys("Enter");
  EXPECT_EQ(ChoosePopup(e.io, e.menu), kPopupEscape);
  EXPECT_EQ(e.con.keysRead, 0);
  MovePopup(e.win, e.menu, MoveDirection::Right);
  DrawHotLetters(e.win, e.menu, Choice::Awaited);
  EXPECT_EQ(e.con.screen(), before);
}

}  // namespace
}  // namespace tarvex3
