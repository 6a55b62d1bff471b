/*
 * Lets the user walk a cursor along the ruler and change margins, tab stops and bells in place.
 * RulerEditor borrows the text cursor for this, loops over keys that EditKey applies straight to
 * p.settings, then restores the text position. ESC ends the loop but undoes nothing. The ruler
 * string and the numeric margins are stored separately, so a margin change has to touch both.
 */
#include "tarvex/editing/ruler_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/keys.h"
#include "tarvex/core/glyphs.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/keyboard.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr int kRulerRow = 24;
constexpr int kLastLeftMargin = 75;  // "L" takes columns below 76

constexpr std::array<std::string_view, 7> kHelp = {
    "Use  the  cursor keys to move along the  ruler  line.",
    "'T' creates a tab, 'C' cancels a tab, 'B' sets a bell",
    "'L' sets the left margin  and  'R'  sets  the  right.",
    "Press [ESC] to complete.  The cursor position display",
    "now shows the  current  position  on  the  tab  line.",
    "",
    "Press any key to continue.",
};
constexpr Box kHelpBox{6, 14, 13, 69};


// The ruler character at display column `column`; 0 past the end of the ruler.
char At(const std::string& ruler, int column) {
  return column >= 1 && static_cast<size_t>(column) <= ruler.size() ? ruler[static_cast<size_t>(column - 1)] : 0;
}

// Sets the character at `column` when the column is on the ruler; marks past its end mean nothing.
void Set(std::string& ruler, int column, char ch) {
  if (column >= 1 && static_cast<size_t>(column) <= ruler.size()) ruler[static_cast<size_t>(column - 1)] = ch;
}

// One key of the editor; false for ESC.
bool EditKey(Program& p, const KeyEvent& key) {
  Settings& s = p.settings;
  std::string& ruler = s.ruler;
  // Bound to the text cursor's display column, which RulerEditor saved beforehand; changing it
  // here moves the cursor on the ruler.
  int& column = p.cursor.cursorCol;
  if (key.extended) {
    if (key.code == console::scan::kLeft && column > 1) {
      // Stepping left off the left mark drags it along: from column 10 the mark goes to 9, column
      // 10 becomes rule and leftMargin drops by one. The test column > 1 keeps the mark on the
      // ruler.
      if (At(ruler, column) == glyph::kLeftMark) {
        Set(ruler, column, glyph::kRule);
        Set(ruler, column - 1, glyph::kLeftMark);
        --s.leftMargin;
      }
      --column;
    } else if (key.code == console::scan::kRight) {
      // On a right mark that ends the ruler, Right pushes the mark on: a 65-character ruler gets
      // rule at 65 and the mark at 66.
      if (static_cast<size_t>(column) == ruler.size() && ruler.back() == glyph::kRightMark) {
        ruler.back() = glyph::kRule;
        ruler.push_back(glyph::kRightMark);
        ++s.rightMargin;
      }
      ++column;
    } else if (key.code == console::scan::kF1) {
      RulerHelp(p);
    }
    return true;
  }
  if (key.control) return key.code != kEscape;
  switch (key.code) {
    case 'C': Set(ruler, column, glyph::kRule); break;
    case 'T': Set(ruler, column, glyph::kTabStop); break;
    case 'B': Set(ruler, column, glyph::kBell); break;
    case 'L':
      if (column <= kLastLeftMargin) {
        // Past the end of the ruler the mark lengthens it; everything before the mark is blank either way.
        if (static_cast<size_t>(column) > ruler.size()) ruler.resize(static_cast<size_t>(column), ' ');
        for (int c = 1; c < column; ++c) Set(ruler, c, ' ');
        Set(ruler, column, glyph::kLeftMark);
        s.leftMargin = column;
      }
      break;
    case 'R': {
      // The ruler ends at the new mark; a mark beyond its end lengthens it.
      if (static_cast<size_t>(column) > ruler.size()) ruler.resize(static_cast<size_t>(column), glyph::kRule);
      Set(ruler, column, glyph::kRightMark);
      // At column 60 of a 65-character ruler this drops 61 to 65, the old right mark included.
      ruler.resize(static_cast<size_t>(column));
      s.rightMargin = column;
      SetColours(p, Colours::Normal);
      int screenCol = p.cursor.screenCol;
      // The max keeps the count from going negative, which size_t would turn into a huge length;
      // at screenCol 61 it blanks 62 to 79.
      Write(p, kRulerRow, screenCol + 1, std::string(static_cast<size_t>(std::max(0, 79 - screenCol)), ' '));
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace

void RulerHelp(Program& p) {
  InBox(p, kHelpBox, Colours::Dialog, [&] {
    ShowHelpLines(p, 7, 15, std::vector<std::string_view>(kHelp.begin(), kHelp.end()));
    WaitForAnyKey(p);
  });
}

void RulerEditor(Program& p) {
  Cursor& c = p.cursor;
  const int savedPos = c.cursorPos;
  const int savedCol = c.cursorCol;
  c.cursorPos = c.cursorCol = p.settings.leftMargin;
  RefreshLine(p, Repaint::CursorRow);
  SetColours(p, Colours::Normal);
  Write(p, 2, 3, "F1 for help");

  while (true) {
    SetColours(p, Colours::MainMenu);
    HideCursor(p);
    Write(p, 1, 49, RightAligned(c.cursorCol, 4));
    ShowCursorAt(p, kRulerRow, c.screenCol);
    SetColours(p, Colours::Normal);
    KeyEvent key = ReadKey(p, Letters::Upcase);
    if (!EditKey(p, key)) break;
    c.cursorPos = c.cursorCol;
    // EditKey moves only cursorCol; the refresh works out the screenCol that the next ShowCursorAt
    // needs.
    RefreshLine(p, Repaint::CursorRow);
    SetColours(p, Colours::Normal);
    // Blanked first, so a ruler that got shorter leaves no tail behind.
    Write(p, kRulerRow, 1, std::string(79, ' '));
    Write(p, kRulerRow, 2, RulerView(p));
  }

  c.cursorPos = savedPos;
  c.cursorCol = savedCol;
  SetColours(p, Colours::Normal);
  // Columns 2 to 13, which covers the hint written at 3 to 13.
  Write(p, 2, 2, std::string(12, ' '));
  RefreshLine(p, Repaint::Window);
}

}  // namespace tarvex
