// The menu widget and the menu tree reached with ESC.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>

#include "console/pure/headless.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/modes.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

constexpr std::array<std::string_view, 3> kItems = {"Apple", "Bean", "cHerry"};
constexpr tarvex::MenuSpec kMenu{" Fruit ", kItems, "ABH"};
constexpr tarvex::Box kBox{4, 8, 9, 18};  // the first item at row 5, column 10

TEST(ShowMenu, KeysChooseMoveOrAreIgnored) {
  struct Case {
    std::string_view keys;
    int start;
    int result;
    int selection;
  } cases[] = {
      {"Enter", 0, 1, 1},
      {"Down Enter", 0, 2, 2},
      {"Up Enter", 1, 3, 3},           // before the first: the last
      {"Down Enter", 3, 1, 1},         // past the last: the first
      {"b", 0, 2, 2},                  // a hot key chooses at once, folded to upper case
      {"H", 1, 3, 3},                  // the hot letter need not be the first
      {"Down Down Esc", 1, 0, 3},      // ESC keeps the highlighted item
      {"Left Right F1 PgDn Tab Bksp x 7 Enter", 2, 2, 2},
      {"Ctrl-A Space Enter", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    Harness h;
    h.Start();
    int selection = c.start;
    h.con.Keys(c.keys);
    EXPECT_EQ(tarvex::ShowMenu(h.p, kBox, selection, kMenu, 2, 14), c.result);
    EXPECT_EQ(selection, c.selection);
    EXPECT_TRUE(h.con.ScriptUsedUp());
  }
}

TEST(ShowMenu, TitleHotLettersAndTheReversedBar) {
  Harness h;
  h.Start();
  int selection = 2;
  h.con.Keys("");
  EXPECT_THROW(tarvex::ShowMenu(h.p, kBox, selection, kMenu, 2, 14), console::ScriptEnd);
  EXPECT_EQ(h.Text(4, 10, 7), " Fruit ");  // width 7: no shift
  EXPECT_EQ(h.Text(5, 10, 8), " Apple  ");
  EXPECT_EQ(h.Attr(5, 10), 0x62);          // 2 on 14 (shown on 6)
  EXPECT_EQ(h.Attr(5, 11), 0x6f);          // the hot letter A in 15
  EXPECT_EQ(h.Attr(5, 12), 0x62);
  EXPECT_EQ(h.Text(6, 10, 8), " Bean   ");
  EXPECT_EQ(h.Attr(6, 10), 0x2e);          // the bar: 14 on 2, shown on 2 ... foreground 14
  EXPECT_EQ(h.Attr(6, 11), 0x2e);          // no hot letter on the bar
  EXPECT_EQ(h.Attr(7, 12), 0x6f);          // H of cHerry
  EXPECT_FALSE(h.con.screen().cursorVisible);
}

TEST(ShowMenu, TitleCentringRoundsHalvesToEven) {
  static constexpr std::array<std::string_view, 1> items = {"Double strike "};  // 14
  constexpr tarvex::MenuSpec menu{" Fonts ", items, "D"};               // 7: (14 - 7) / 2 = 3.5 -> 4
  Harness h;
  h.Start();
  int selection = 0;
  h.con.Keys("");
  EXPECT_THROW(tarvex::ShowMenu(h.p, tarvex::Box{7, 9, 14, 30}, selection, menu, 2, 14), console::ScriptEnd);
  EXPECT_EQ(h.Text(7, 19, 7), " Fonts ");
}

// A fresh run of the program up to the given keys (a dialog cannot be resumed once the keys run out).
std::unique_ptr<Harness> At(std::string_view keys, std::string_view config = "SMODE= 3\r\n") {
  auto h = std::make_unique<Harness>(config);
  h->Start(std::string("Space ") + std::string(keys));
  return h;
}

TEST(MenuTree, EachMenuOpensWhereItBelongs) {
  struct Case {
    std::string_view keys;
    int row, col;
    std::string_view text;
    uint8_t attr;
  } cases[] = {
      {"Esc", 6, 2, "\xc9\xcd Main \xcd\xcd\xbb", 0x41},
      {"Esc", 7, 3, " Varn    ", 0x1c},               // the bar on the first item: 12 on 1
      {"Esc", 12, 3, " Quit    ", 0x41},
      {"Esc F", 7, 14, "\xc9\xcd\xcd\xcd\xcd Fonts \xcd\xcd\xcd\xcd\xbb", 0x62},
      {"Esc f", 18, 15, " subscRipt     ", 0x62},      // lower case f opens it too
      {"Esc F B", 9, 33, " effect On  ", 0x03},
      {"Esc F B", 10, 33, " effect oFf ", 0x38},
      {"Esc P", 7, 17, " Printer ", 0x62},
      {"Esc P", 14, 15, " Reset Printer ", 0x62},
      {"Esc O", 7, 20, " Options ", 0x62},
      {"Esc O", 14, 15, " Load config        ", 0x62},
      {"Esc O M", 8, 40, " Mode ", 0x38},
      {"Esc O M", 11, 38, " Screen     ", 0x38},
      {"Esc O F", 8, 40, " File ", 0x38},
      {"Esc O F", 11, 38, " ASCII Save ", 0x38},
      {"Esc O P", 8, 40, " Print ", 0x38},
      {"Esc O P", 11, 38, " Set paging ", 0x38},
      {"Esc O C", 8, 43, " Ports ", 0x38},
      {"Esc O C", 9, 38, " Parallel:- LPT1: ", 0x03},
      {"Esc O C", 11, 38, "            LPT3: ", 0x38},
      {"Esc V", 7, 27, " Varn ", 0x62},
      {"Esc V", 8, 16, "Tarvex V2.3", 0x62},
      {"Esc H", 8, 16, "F1 - Delete to end of line", 0x62},
      {"Esc H", 20, 16, "CTRL-PgDn - Bottom of text", 0x62},
      {"Esc Q", 8, 19, " Quit ", 0x62},
      {"Esc Q", 9, 19, "Do you wish to save this file? Y/N", 0x62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " row " + std::to_string(c.row));
    auto h = At(c.keys);
    EXPECT_EQ(h->Text(c.row, c.col, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(h->Attr(c.row, c.col), c.attr);
  }
}

TEST(MenuTree, HotLettersOfTheFontsAndPortsItems) {
  auto h = At("Esc F");
  EXPECT_EQ(h->Attr(10, 18), 0x6f);  // enLarged: L, the third character
  EXPECT_EQ(h->Attr(10, 16), 0x62);
  EXPECT_EQ(h->Attr(18, 21), 0x6f);  // subscRipt: R
  auto ports = At("Esc O C");
  EXPECT_EQ(ports->Attr(10, 53), 0x3f);  // the digit of "LPT2: " in 15 on 3
  EXPECT_EQ(ports->Attr(10, 52), 0x38);
}

TEST(MenuTree, EscBringsBackTheMenuOneLevelUp) {
  // ESC in the On/oFf box: the Fonts menu with the effect still highlighted.
  auto onOff = At("Esc F B Esc");
  EXPECT_EQ(onOff->Text(12, 15, 6), " Bold ");
  EXPECT_EQ(onOff->Attr(12, 15), 0x2e);
  EXPECT_EQ(onOff->Text(9, 33, 4), "    ");  // the small box is gone
  // ESC in the Fonts menu: the main menu.
  auto fonts = At("Esc F Esc");
  EXPECT_EQ(fonts->Text(7, 14, 17), std::string(17, ' '));
  EXPECT_EQ(fonts->Text(8, 3, 9), " Fonts   ");
  EXPECT_EQ(fonts->Attr(8, 3), 0x1c);
  // ESC in the main menu: editing, the screen as it was.
  auto before = At("");
  auto editing = At("Esc Esc");
  EXPECT_EQ(ScreenDifference(editing->con.screen(), before->con.screen()), "");
  // ESC in the Print or Ports menu: the Options menu.
  auto print = At("Esc O P Esc");
  EXPECT_EQ(print->Attr(8, 15), 0x2e);
  auto ports = At("Esc O C Esc");
  EXPECT_EQ(ports->Attr(12, 15), 0x2e);
  // ESC in the Mode menu: the Options menu.
  auto mode = At("Esc O M Esc");
  EXPECT_EQ(mode->Text(10, 15, 13), " change Mode ");
  EXPECT_EQ(mode->Attr(10, 15), 0x2e);
}

TEST(MenuTree, AMenuReopensOnTheItemChosenLast) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.Run("Esc O Down Down Esc Esc");
  h.Run("Esc O");
  EXPECT_EQ(h.Attr(10, 15), 0x2e);  // "change Mode" highlighted again
  Harness v("SMODE= 3\r\n");
  v.Start();
  v.Run("Esc H Esc Esc");  // Help: the main menu came back after the box; ESC closed it
  v.Run("Esc");
  EXPECT_EQ(v.Attr(11, 3), 0x1c);
}

TEST(MenuTree, BoxesThatCloseShowTheMainMenuAgain) {
  auto help = At("Esc H Enter x Esc");
  EXPECT_EQ(help->Text(8, 16, 10), std::string(10, ' '));
  EXPECT_EQ(help->Text(6, 2, 8), "\xc9\xcd Main ");  // the main menu is still open
  EXPECT_EQ(help->Attr(11, 3), 0x1c);            // on Help
}

TEST(MenuTree, TheModeMenuChangesTheMode) {
  Harness h("SMODE= 3\r\n");
  h.Start();
  h.doc.lines[1] = "kept";
  h.Run("Esc O M T");
  EXPECT_EQ(h.modes.mode, tarvex::kLineMode);
  EXPECT_EQ(h.cursor.cursorRow, 22);
  EXPECT_EQ(h.Text(6, 2, 11), std::string(11, ' '));  // every menu closed
  h.Run("Esc O M s");
  EXPECT_EQ(h.modes.mode, tarvex::kScreenMode);
  EXPECT_EQ(h.doc.lines[1], "kept");
  EXPECT_EQ(h.Text(4, 2, 4), "kept");
}

TEST(MenuTree, FileUtilitiesInLineModeIsTheWrongMode) {
  auto h = At("Esc O F", "SMODE= 1\r\n");
  EXPECT_EQ(h->Text(19, 24, 26), "Wrong mode for this option");
  auto back = At("Esc O F Esc", "SMODE= 1\r\n");
  EXPECT_EQ(back->Text(9, 15, 16), " File utilities ");
  EXPECT_EQ(back->Attr(9, 15), 0x2e);  // the Options menu is back
}

TEST(LoadConfig, KeepsThePathAfterEscAndShowsTheNewRulerAtOnce) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("OTHER.CFG", "LEFMG= 5\r\nRITMG= 40\r\nTBPOS= 010\r\n");
  h.Start();
  const std::string path = h.dir.File("OTHER.CFG");
  h.con.Keys("Esc O L");
  for (size_t i = 0; i < 80; ++i) h.con.Push(console::Char(8));
  h.con.Text(path);
  h.Run("Esc");  // cancelled: the path is kept, nothing read
  std::string folded = path;  // the box folds letters to upper case; the name still resolves
  for (char& ch : folded) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(h.settings.configPath, folded);
  EXPECT_EQ(h.settings.rightMargin, 78);
  h.Run("Esc O L Enter");
  EXPECT_EQ(h.settings.rightMargin, 40);
  EXPECT_EQ(h.Text(24, 2, 40), "    \xc0\xc4\xc4\xc4\xc4\xc5" + std::string(29, '\xc4') + "\xd9");
  EXPECT_EQ(h.Text(6, 2, 11), std::string(11, ' '));
}

TEST(Quit, LineModeAsksWhetherToQuit) {
  auto ask = At("Esc Q", "SMODE= 1\r\n");
  EXPECT_EQ(ask->Text(9, 19, 34), "Are you sure you want to quit? Y/N");
  auto yes = At("Esc Q Y", "SMODE= 1\r\n");
  EXPECT_TRUE(yes->session.quit);
  EXPECT_EQ(yes->Row(1), "Tarvex V2.3a" + std::string(68, ' '));
  EXPECT_EQ(yes->Attr(1, 1), 0x07);
  EXPECT_EQ(yes->Row(2), std::string(80, ' '));
  auto no = At("Esc Q n", "SMODE= 1\r\n");
  EXPECT_FALSE(no->session.quit);
  EXPECT_EQ(no->Attr(12, 3), 0x1c);  // back in the main menu, on Quit
  auto other = At("Esc Q F1", "SMODE= 1\r\n");
  EXPECT_FALSE(other->session.quit);
}

// The menus that the end leaves are not closed over the farewell screen: nothing of the document comes back.
TEST(Quit, TheFarewellScreenShowsNothingOfTheDocument) {
  std::string keys;
  for (int i = 0; i < 12; ++i) keys += "x Enter ";
  auto end = At(keys + "Esc Q N");
  EXPECT_TRUE(end->session.quit);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(end->Row(row), std::string(80, ' ')) << "row " << row;
}

TEST(Quit, ScreenModeNEndsWithoutSavingYAsksForTheName) {
  auto no = At("Esc Q N");
  EXPECT_TRUE(no->session.quit);
  auto name = At("Esc Q y");
  EXPECT_EQ(name->Text(17, 7, 11), " Save Text ");
  auto escaped = At("Esc Q y Esc");
  EXPECT_FALSE(escaped->session.quit);
  EXPECT_EQ(escaped->Attr(12, 3), 0x1c);
}

TEST(Quit, SavingThenEndingAndAFailedSaveThatDoesNotEnd) {
  Harness h("SMODE= 3\r\n");
  h.dir.Write("letter.txt", "old text\r\n");
  h.Start();
  h.Type("a letter");
  h.con.Keys("Esc Q y");
  h.con.Text(h.dir.File("LETTER.TXT"));  // found whatever its case; another file than the document's own
  h.Run("Enter y");  // Y to the overwrite question
  EXPECT_TRUE(h.session.quit);
  EXPECT_EQ(h.dir.Read("letter.txt"), "a letter\r\n");

  Harness f("SMODE= 3\r\n");
  f.Start();
  f.con.Keys("Esc Q y");
  f.con.Text(f.dir.File("no-such-dir/letter.txt"));
  f.Run("Enter Esc");  // the save message, closed with ESC
  EXPECT_FALSE(f.session.quit);
  EXPECT_EQ(f.Attr(12, 3), 0x1c);
}

}  // namespace
}  // namespace tarvex_test
