// The pop-up menu engine: one framed menu level with its highlight bar, hot letters, help key and ESC, and
// moving the whole menu window about the screen. What the entries mean is the menu tree's business.
//
// Positions: a menu's left and top are the screen position (from 0) of its window's top-left frame corner;
// entry i fills interior line i + 1, columns 1 to width. Every drawing operation acts on the menu's own
// window and leaves it in the menu's normal colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/pure/console.h"
#include "console/pure/windows.h"
#include "tarvex3/keyboard.h"
#include "tarvex3/settings.h"

namespace tarvex3 {

inline constexpr int kMaxPopupItems = 12;
inline constexpr int kMaxPopupTitle = 10;  // characters of a title
inline constexpr int kMaxItemText = 24;    // characters of an entry text, and so the widest interior

struct PopupItem {
  std::array<char, kMaxItemText + 1> text{};  // padded with blanks to the menu's width, zero-terminated
  uint16_t x = 0;                             // place inside the window from 0: always 0
  uint16_t y = 0;                             // the entry's index
  uint16_t hotPos = 0;                        // index in text of the hot letter
};

// One menu level, built once and kept for the run: the bar and the place survive closing.
struct PopupMenu {
  std::array<char, kMaxPopupTitle + 1> title{};  // empty: no title
  std::array<PopupItem, kMaxPopupItems> items{};
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 0;  // interior width, the width of every entry text
  uint16_t count = 0;  // entries, 0-12
  uint8_t normalAttr = 0x07;  // entries off the bar; also the window's text, frame and title
  uint8_t barAttr = 0x70;     // the entry under the bar
  uint8_t hotAttr = 0x07;     // hot letters of the entries off the bar
  uint16_t selected = 0;      // the entry under the bar
  console::WindowHandle window;  // empty while the menu is closed
};

// The classes of keys the selection loop knows.
enum class MenuKey : uint8_t {
  KeyChar = 0,    // an ordinary character
  KeyEscape = 1,  // ESC
  KeyUp = 2,
  KeyDown = 3,
  KeyLeft = 4,
  KeyRight = 5,
  KeyCtrlUp = 6,
  KeyCtrlDown = 7,
  KeyHelp = 8,  // F1
};

struct MenuKeyEvent {
  MenuKey key;
  uint8_t ch;  // the character, or the scan code of an extended key
};

enum class MoveDirection : uint8_t { Up, Down, Left, Right };

// What ChoosePopup returns besides the index of an entry.
inline constexpr int16_t kPopupEscape = -1;
inline constexpr int16_t kPopupHelp = -4;

// What the selection loop draws on and reads from, and the flag it shares with SeekHotLetter: the last
// hot-letter key found an entry.
struct PopupIo {
  console::TextWindows& windows;
  console::Console& con;
  KeyboardState& keyboard;
  bool& hotLetterFound;
};

// Title (cut to 10 characters), place and width (cut to 24) are stored; no entries, the bar on the first,
// closed; the three attributes come from the colours: normal bg x 16 + fg, bar fg x 16 + bg, hot letters
// bg x 16 + hotFg.
void InitPopup(PopupMenu& menu, std::string_view title, uint16_t left, uint16_t top, uint16_t width,
               const MenuColours& colours);
// Appends an entry: the text (cut to 24 characters) padded with blanks to the width; its hot letter is the
// first occurrence of hotLetter (compared exactly) within the first width characters, or the leading
// character, which no key chooses, when there is none. A 13th entry is ignored.
void AddPopupItem(PopupMenu& menu, std::string_view text, char hotLetter);
// Writes a value into entry index from two characters after its first "-" on, the rest of the entry
// blanked; an open menu shows it at once. An entry without a dash is left alone.
void SetItemValue(console::TextWindows& win, PopupMenu& menu, int index, std::string_view value);

// Shows the menu at its place (creating its window when it is closed), on top and current.
void OpenPopup(console::TextWindows& win, PopupMenu& menu);
// Closes the window; the bar and the place stay.
void ClosePopup(console::TextWindows& win, PopupMenu& menu);

// Where DrawItem draws an entry: under the bar, or off it (with its hot letter standing out).
enum class Bar : uint8_t { Off, On };
// One entry, under the bar or off it.
void DrawItem(console::TextWindows& win, const PopupMenu& menu, int index, Bar bar);
// A menu's choice: awaited, or made and being carried out.
enum class Choice : uint8_t { Awaited, Made };
// The hot letters again: with the choice awaited they stand out on every entry off the bar; once it is made,
// the bar stays on the choice and no hot letter stands out.
void DrawHotLetters(console::TextWindows& win, const PopupMenu& menu, Choice choice);

// The selection loop on an open menu: the index of the chosen entry (Enter, or a hot letter), kPopupEscape
// for ESC, kPopupHelp for F1. The menu stays open; after a choice it shows not active. A menu that is not
// open offers nothing to choose: kPopupEscape at once.
int16_t ChoosePopup(PopupIo& io, PopupMenu& menu);
// Moves the bar to the next entry after it (cyclically, ending with the bar's own) whose hot letter is c
// (a-z taken as capitals) and tells whether one was found. A blank or a CR does nothing.
void SeekHotLetter(console::TextWindows& win, PopupMenu& menu, uint8_t c, bool& hotLetterFound);
// One step; the window stays within columns 1-79 and rows 1-23. The window is given the menu's rectangle
// also when the step is refused.
void MovePopup(console::TextWindows& win, PopupMenu& menu, MoveDirection direction);

// One key of a class the selection loop knows. Extended keys outside the classes are passed over: a
// stray key (Page Down has the code of Q) must never choose an entry.
MenuKeyEvent ReadMenuKey(console::Console& con, KeyboardState& kb);

}  // namespace tarvex3
