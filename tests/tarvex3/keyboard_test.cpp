// The keyboard module: BIOS-style keys with the extended and ctrl flags, the DOS character read, the beep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pure/headless.h"
#include "tarvex3/keyboard.h"

namespace tarvex3_test {
namespace {

using console::Char;
using console::Extended;
using console::Key;

struct BiosCase {
  const char* name;
  Key key;
  uint8_t shiftFlags;
  uint8_t code;
  bool extended;
  bool ctrl;
};

TEST(ReadBiosKey, KeysOfTheMenusWithTheirFlags) {
  // Enter and Ctrl-M share code 13 and differ in the ctrl flag alone. Ctrl held with 'a' leaves
  // ctrl false, so the flag depends on the code as well as on the shift state.
  const std::vector<BiosCase> cases = {
      {"cursor up", Extended(0x48), 0, 0x48, true, false},
      {"cursor down", Extended(0x50), 0, 0x50, true, false},
      {"cursor left", Extended(0x4B), 0, 0x4B, true, false},
      {"cursor right", Extended(0x4D), 0, 0x4D, true, false},
      {"Ctrl-Up", Extended(0x8D), console::shift::kCtrl, 0x8D, true, true},
      {"Ctrl-Down", Extended(0x91), console::shift::kCtrl, 0x91, true, true},
      {"F1", Extended(0x3B), 0, 0x3B, true, false},
      {"ESC", Char(27), 0, 27, false, false},
      {"Enter", Char(13), 0, 13, false, false},
      {"Ctrl-M", Char(13), console::shift::kCtrl, 13, false, true},
      {"Ctrl-A", Char(1), console::shift::kCtrl, 1, false, true},
      {"a letter with Ctrl held is no control character", Char('a'), console::shift::kCtrl, 'a', false, false},
      {"E0h typed as a character", Char(0xE0), 0, 0xE0, false, false},
      {"character FFh", Char(0xFF), 0, 0xFF, false, false},
  };
  for (const BiosCase& c : cases) {
    console::HeadlessConsole con;
    tarvex3::KeyboardState kb;
    tarvex3::KeyboardInit(con, kb);
    con.Push(c.key, c.shiftFlags);
    // Both flags start as the opposite of what is expected, so a reader that leaves one of them
    // unset fails the case.
    bool extended = !c.extended;
    bool ctrl = !c.ctrl;
    EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), c.code) << c.name;
    EXPECT_EQ(extended, c.extended) << c.name;
    EXPECT_EQ(ctrl, c.ctrl) << c.name;
    // The code lands in one of the two fields and the other becomes 0: cursor up leaves lastChar 0
    // and lastScan 48h, while E0h typed as a character leaves lastChar E0h and lastScan 0.
    EXPECT_EQ(kb.lastChar, c.extended ? 0 : c.code) << c.name;
    EXPECT_EQ(kb.lastScan, c.extended ? c.code : 0) << c.name;
  }
}

TEST(ReadBiosKey, ScriptNamesCarryTheirShiftState) {
  console::HeadlessConsole con;
  tarvex3::KeyboardState kb;
  tarvex3::KeyboardInit(con, kb);
  con.Keys("Ctrl-M Enter Ctrl-Up");
  bool extended = false;
  bool ctrl = false;
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 13);
  EXPECT_TRUE(ctrl);
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 13);
  EXPECT_FALSE(ctrl);
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 0x8D);
  EXPECT_TRUE(extended);
  EXPECT_TRUE(ctrl);
  // The shift state of the last key read stays in force after the read, so the Ctrl bit of Ctrl-Up
  // is still set here.
  EXPECT_EQ(tarvex3::ShiftFlags(con) & 0x04, 0x04);
}

TEST(ReadBiosKey, WithoutTheEnhancedKeysCtrlUpAndDownProduceNothing) {
  console::HeadlessConsole con;
  // Has to be set before KeyboardInit, which takes the keyboard type over into kb.
  con.enhancedKeyboard = false;
  tarvex3::KeyboardState kb;
  tarvex3::KeyboardInit(con, kb);
  EXPECT_FALSE(kb.enhancedKeyboard);
  EXPECT_EQ(kb.lastChar, 0xFF);
  EXPECT_EQ(kb.lastScan, 0);
  con.Keys("Ctrl-Up Ctrl-Down F11 Left Ctrl-PgUp Right");
  bool extended = false;
  bool ctrl = false;
  // One read passes over Ctrl-Up, Ctrl-Down and F11 and returns the code of Left, the first key
  // this keyboard can produce.
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 0x4B);
  EXPECT_TRUE(extended);
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 132);  // the older keyboard had Ctrl-PgUp
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 0x4D);
  EXPECT_TRUE(con.ScriptUsedUp());

  console::HeadlessConsole enhanced;
  // The same kb is initialised again from another console, which must replace the flag left by the
  // older keyboard.
  tarvex3::KeyboardInit(enhanced, kb);
  EXPECT_TRUE(kb.enhancedKeyboard);
  enhanced.Keys("Ctrl-Up");
  EXPECT_EQ(tarvex3::ReadBiosKey(enhanced, kb, extended, ctrl), 0x8D);
}

TEST(WaitKeyChar, ExtendedKeysComeAsZeroThenTheirScanCode) {
  console::HeadlessConsole con;
  tarvex3::KeyboardState kb;
  tarvex3::KeyboardInit(con, kb);
  con.Keys("a Up #224 Esc");
  std::vector<int> got;
  // Six reads for four keys: 'a' gives one value, Up gives 0 and 48h, #224 gives 0 and 0, and Esc
  // gives 27. The second half of a pair has to be kept between calls.
  for (int i = 0; i < 6; ++i) got.push_back(tarvex3::WaitKeyChar(con, kb));
  EXPECT_EQ(got, (std::vector<int>{'a', 0, 0x48, 0, 0, 27}));
  EXPECT_TRUE(con.ScriptUsedUp());
}

// A character code page 437 lacks is no BIOS key: neither reader gives anything for it.
TEST(WaitKeyChar, ACharacterTheCodePageLacksGivesNothing) {
  console::HeadlessConsole con;
  tarvex3::KeyboardState kb;
  tarvex3::KeyboardInit(con, kb);
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // escape before them.
  con.Typed("\xE2\x82\xAC" "a\xF0\x9F\x98\x80" "b");
  bool extended = false;
  bool ctrl = false;
  EXPECT_EQ(tarvex3::WaitKeyChar(con, kb), 'a');
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 'b');
  EXPECT_FALSE(extended);
  EXPECT_TRUE(con.ScriptUsedUp());
}

TEST(WaitKeyChar, TakesTurnsWithTheMenusOnOneStream) {
  console::HeadlessConsole con;
  tarvex3::KeyboardState kb;
  tarvex3::KeyboardInit(con, kb);
  con.Keys("x Down y");
  bool extended = false;
  bool ctrl = false;
  EXPECT_EQ(tarvex3::WaitKeyChar(con, kb), 'x');
  // Both readers draw on the same queue, so the key after 'x' goes to whichever is called next;
  // neither may read ahead and hold a key back from the other.
  EXPECT_EQ(tarvex3::ReadBiosKey(con, kb, extended, ctrl), 0x50);
  EXPECT_TRUE(extended);
  EXPECT_EQ(tarvex3::WaitKeyChar(con, kb), 'y');
  EXPECT_EQ(con.keysRead, 3);
}

TEST(Beep, IsOneTone) {
  console::HeadlessConsole con;
  tarvex3::Beep(con);
  // Comparing the whole list also fails if a second tone follows.
  EXPECT_EQ(con.tones, (std::vector<console::ToneRecord>{{1000, 167}}));
}

}  // namespace
}  // namespace tarvex3_test
