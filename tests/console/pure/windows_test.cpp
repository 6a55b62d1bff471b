/*
 * Checks the text windows by what they leave on a Screen and in their own cells. A test opens
 * windows from a specification, acts on them by handle or through the current window, and then
 * compares screen rows, stored interiors, colours and the cursor. Window rectangles count screen
 * cells from 0, positions inside a window count from 1, and Screen counts from 1 with the row
 * first, so the helpers and many expectations add 1. Table tests build a new Screen and
 * TextWindows for each case, while the others share the pair in the fixture.
 */
#include "console/pure/windows.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace console {
namespace {

// The first eight characters go around the frame in reading order: upper left corner, top, upper
// right corner, left side, right side, lower left corner, bottom, lower right corner.
constexpr FrameChars kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC, 0};
// Plain characters for frames, so that expected rows read easily: corners +, sides | and -.
constexpr FrameChars kAscii{'+', '-', '+', '|', '|', '+', '-', '+', 0};
constexpr FrameChars kNone{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};

// A window with a frame inside its rectangle, cursor off and no wrap. Both corners belong to the
// rectangle, so the interior is right - left - 1 wide: columns 10 to 20 leave 9. The frame is in
// 14 on 4, unlike the interior, so the two can be told apart by colour.
WindowSpec Framed(int left, int top, int right, int bottom, uint8_t fg = 7, uint8_t bg = 1) {
  return MakeWindowSpec(left, top, right, bottom, fg, bg, WindowCursor::Hidden, LineWrap::Off, StartAs::Shown,
                        WindowFrame::Drawn, kAscii, 14, 4);
}

// A window without a frame: its interior is the whole rectangle, so columns 0 to 79 give a width
// of 80. Unlike Framed, it starts with its cursor shown.
WindowSpec Plain(int left, int top, int right, int bottom, LineWrap wrap = LineWrap::Off) {
  return MakeWindowSpec(left, top, right, bottom, 7, 0, WindowCursor::Shown, wrap, StartAs::Shown, WindowFrame::None,
                        kNone, 7, 0);
}

// `inner` with `side` on each side.
std::string Between(char side, const std::string& inner) {
  std::string s(1, side);
  s += inner;
  s += side;
  return s;
}

// The interior of a window as strings, read from the window itself.
std::vector<std::string> InteriorOf(const TextWindows& windows, WindowHandle w) {
  // Reading through the handle also reaches cells that are covered, hidden or off the screen,
  // which the screen itself can't show.
  const auto g = windows.GeometryOf(w);
  std::vector<std::string> rows;
  for (int y = 1; y <= g.height; ++y) {
    std::string row;
    for (int x = 1; x <= g.width; ++x) row.push_back(static_cast<char>(windows.CellAt(w, x, y).ch));
    rows.push_back(row);
  }
  return rows;
}

class WindowsTest : public ::testing::Test {
 protected:
  // Screen text in window coordinates (columns and rows from 0).
  std::string Text(int x, int y, int count) const { return screen.Text(y + 1, x + 1, count); }
  // Screen rows top..bottom, columns left..right, one string each.
  std::vector<std::string> Rows(int left, int top, int right, int bottom) const {
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) rows.push_back(Text(left, y, right - left + 1));
    return rows;
  }
  uint8_t AttrAt(int x, int y) const { return screen.At(y + 1, x + 1).attr; }
  std::vector<std::string> Interior(WindowHandle w) const { return InteriorOf(tw, w); }
  // Fills a window's interior with one character, so that what shows where is easy to tell.
  void Fill(WindowHandle w, char c) {
    // PutText writes to the current window, so w is made current first and stays current after the
    // call. Tests that go on with another window have to select it again.
    tw.UseWin(w);
    const auto g = tw.GeometryOf(w);
    for (int y = 1; y <= g.height; ++y) tw.PutText(1, y, std::string(g.width, c), g.width);
  }

  // Must stay declared before tw, which is built on it and goes on drawing to it. Members are
  // constructed in the order of declaration and destroyed in reverse, so the screen outlives the
  // windows.
  Screen screen;
  TextWindows tw{screen};
};

using Strings = std::vector<std::string>;

// The constructor wipes whatever the screen held, colours included, and no window is current or on
// top until one is opened.
TEST_F(WindowsTest, StartsBlankWithoutCursor) {
  Screen dirty;
  dirty.Write(3, 3, "junk", 0x4F);
  TextWindows windows(dirty);
  Screen blank;
  blank.cursorVisible = false;
  EXPECT_EQ(dirty, blank);
  EXPECT_FALSE(windows.CurrentWin());
  EXPECT_FALSE(windows.TopWin());
}

struct GeometryCase {
  const char* name;
  WindowSpec spec;
  int width, height;
  int firstX, firstY;  // screen cell of window position (1, 1)
};

TEST_F(WindowsTest, GeometryAndCoordinates) {
  const GeometryCase cases[] = {
      {"framed", Framed(10, 5, 20, 8), 9, 2, 11, 6},
      {"smallest framed", Framed(3, 3, 5, 5), 1, 1, 4, 4},
      {"whole screen unframed", Plain(0, 0, 79, 24), 80, 25, 0, 0},
      {"one cell unframed", Plain(79, 24, 79, 24), 1, 1, 79, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    TextWindows windows(s);
    const WindowHandle w = windows.OpenWin(c.spec);
    ASSERT_TRUE(w);
    const auto g = windows.GeometryOf(w);
    EXPECT_EQ(g.left, c.spec.left);
    EXPECT_EQ(g.bottom, c.spec.bottom);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    windows.PutText(1, 1, "A", 1);
    // firstX and firstY count from 0, hence the 1 added to each. For the last cell that 1 cancels
    // against the width: from column 0 with width 80, the Z stands in screen column 0 + 80 = 80.
    EXPECT_EQ(s.At(c.firstY + 1, c.firstX + 1).ch, 'A');
    windows.PutText(c.width, c.height, "Z", 1);
    EXPECT_EQ(s.At(c.firstY + c.height, c.firstX + c.width).ch, 'Z');
    EXPECT_EQ(windows.CellAt(w, c.width, c.height).ch, 'Z');
  }
}

TEST_F(WindowsTest, FrameAndInteriorColours) {
  // Attributes hold the foreground in the low four bits and the background in the high four. The
  // interior's 15 on 1 gives 0x1F, and the frame's 14 on 12 gives 0xCE.
  const WindowHandle w = tw.OpenWin(MakeWindowSpec(2, 1, 6, 4, 15, 1, WindowCursor::Hidden, LineWrap::Off,
                                                   StartAs::Shown, WindowFrame::Drawn, kDouble, 14, 12));
  EXPECT_EQ(Rows(1, 0, 7, 5), (Strings{"       ", " \xC9\xCD\xCD\xCD\xBB ", " \xBA   \xBA ", " \xBA   \xBA ",
                                       " \xC8\xCD\xCD\xCD\xBC ", "       "}));
  EXPECT_EQ(AttrAt(2, 1), 0xCE);  // frame: yellow on light red (blink bit set)
  EXPECT_EQ(AttrAt(6, 4), 0xCE);
  EXPECT_EQ(AttrAt(3, 2), 0x1F);  // interior: white on blue
  EXPECT_EQ(AttrAt(1, 1), 0x07);  // background
  EXPECT_EQ(tw.CellAt(w, 1, 1), (Cell{' ', 0x1F}));
  EXPECT_EQ(WindowAttr(15, 1), 0x1F);
}

TEST_F(WindowsTest, RefusesRectanglesWithoutRoom) {
  const WindowHandle a = tw.OpenWin(Framed(0, 0, 9, 4));
  const Screen before = screen;
  // A refused open returns an empty handle and leaves the screen and the current window as they
  // were. The last rectangle runs from column 0 to kMaxSide, so it is one column wider than the
  // limit.
  const WindowSpec refused[] = {
      Framed(10, 5, 9, 8),     // inverted
      Framed(10, 5, 11, 8),    // framed, no interior column
      Framed(10, 5, 20, 6),    // framed, no interior line
      Plain(5, 5, 5, 4),       // inverted
      Plain(0, 0, TextWindows::kMaxSide, 3),  // too wide
  };
  for (const auto& spec : refused) {
    EXPECT_FALSE(tw.OpenWin(spec)) << spec.left << "," << spec.top << "-" << spec.right << "," << spec.bottom;
  }
  EXPECT_EQ(screen, before);
  EXPECT_EQ(tw.CurrentWin(), a);

  struct R {
    int left, top, right, bottom;
  };
  // A refused resize keeps the old rectangle. In order: inverted, no interior column, no interior
  // line, a negative left edge, and a width over the limit. The second and third fail only because
  // the window has a frame.
  const R resizes[] = {{5, 0, 4, 4}, {0, 0, 1, 4}, {0, 0, 9, 1}, {-1, 0, 9, 4}, {0, 0, 70000, 4}};
  for (const auto& r : resizes) {
    tw.ResizeWin(a, r.left, r.top, r.right, r.bottom);
    const auto g = tw.GeometryOf(a);
    EXPECT_TRUE(g.left == 0 && g.top == 0 && g.right == 9 && g.bottom == 4 && g.width == 8 && g.height == 3)
        << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  }
  EXPECT_EQ(screen, before);
}

struct PutCase {
  const char* name;
  int x, y;
  std::string text;
  int n;
  std::string row1;  // the first interior line afterwards
};

// The count n gives the columns to write, not the length of the text: longer text is cut and
// shorter text is padded with blanks. Text starting left of the interior loses its head, so "abcd"
// at column -1 leaves c in column 1. With INT_MAX at column 3, x + n would not fit in an int, and
// blanks still fill just columns 3 to 6.
TEST_F(WindowsTest, PutTextIsCutAtTheInterior) {
  const PutCase cases[] = {
      {"inside", 2, 1, "ab", 2, ".ab..."},
      {"n shorter than text", 2, 1, "abcd", 2, ".ab..."},
      {"padded with blanks", 2, 1, "ab", 4, ".ab  ."},
      {"cut at the right edge", 5, 1, "abcd", 4, "....ab"},
      {"last column", 6, 1, "abcd", 1, ".....a"},
      {"past the edge", 7, 1, "abcd", 4, "......"},
      {"left of the interior", -1, 1, "abcd", 4, "cd...."},
      {"zero count", 1, 1, "abcd", 0, "......"},
      {"line above", 1, 0, "abcd", 4, "......"},
      {"line below", 1, 3, "abcd", 4, "......"},
      {"huge count", 3, 1, "", INT_MAX, "..    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    TextWindows windows(s);
    const WindowHandle w = windows.OpenWin(Framed(10, 3, 17, 6));  // interior 6 x 2 at (11, 4)
    windows.PutText(1, 1, "......", 6);
    // The second line is a control: it must keep its dots whatever the case does to the first,
    // even when the position is one line above or below the interior.
    windows.PutText(1, 2, "......", 6);
    windows.PutText(c.x, c.y, c.text, c.n);
    EXPECT_EQ(s.Text(4, 11, 8), "+------+");
    EXPECT_EQ(s.Text(5, 11, 8), Between('|', c.row1));
    EXPECT_EQ(s.Text(6, 11, 8), "|......|");
    // PutText takes its own position and leaves the window's cursor where it was.
    EXPECT_EQ(windows.CursorX(), 1);
    EXPECT_EQ(InteriorOf(windows, w), (Strings{c.row1, "......"}));
  }
}

TEST_F(WindowsTest, WindowsPartlyOffTheScreenAreClipped) {
  // The interior starts at column 77, row 23, and the screen ends at column 79, row 24. Window
  // position (3, 2) is therefore the last cell on the screen, and (4, 2) is already past its right
  // edge.
  const WindowHandle w = tw.OpenWin(Framed(76, 22, 83, 27));  // interior 6 x 4, screen shows 3 x 2 of it
  Fill(w, 'x');
  tw.PutText(1, 4, "bottom", 6);
  tw.ShowCursor();
  tw.SetCursorPos(3, 2);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorCol, 80);
  EXPECT_EQ(screen.cursorRow, 25);
  tw.SetCursorPos(4, 2);
  EXPECT_FALSE(screen.cursorVisible);  // its cell is off the screen
  EXPECT_EQ(Rows(74, 22, 79, 24), (Strings{"  +---", "  |xxx", "  |xxx"}));
  // The window keeps its full contents, so the line written below the screen's edge appears once
  // the window is moved into view.
  EXPECT_EQ(Interior(w)[3], "bottom");
  tw.ResizeWin(w, 0, 0, 7, 5);
  EXPECT_EQ(Rows(0, 0, 7, 5), (Strings{"+------+", "|xxxxxx|", "|xxxxxx|", "|xxxxxx|", "|bottom|", "+------+"}));
  EXPECT_EQ(Rows(76, 22, 79, 24), (Strings{"    ", "    ", "    "}));
}

// Windows A, B and C, each filled with its letter, overlap in a staircase:
// A (0,0)-(5,2), B (2,1)-(7,3), C (4,2)-(9,4); row 2 crosses all three.
struct ZCase {
  const char* name;
  std::string ops;  // pairs: r raise, h hide, c close; then the window letter
  std::string row2;
  char top;  // TopWin afterwards, '-' for none
};

// The expected rows follow from the stacking order. After raising B the order is A, C, B from the
// bottom: B shows in all of its columns 2 to 7, A keeps 0 and 1, and C keeps 8 and 9, giving
// "aabbbbbbcc".
TEST_F(WindowsTest, ZOrderShowsWhatWasCovered) {
  const ZCase cases[] = {
      {"opened in order", "", "aabbcccccc", 'c'},
      {"raise A", "rA", "aaaaaacccc", 'a'},
      {"raise B", "rB", "aabbbbbbcc", 'b'},
      {"hide C", "hC", "aabbbbbb  ", 'b'},
      {"hide B", "hB", "aaaacccccc", 'c'},
      {"close C then raise A", "cCrA", "aaaaaabb  ", 'a'},
      {"hide all", "hAhBhC", "          ", '-'},
      {"hide C, raise it again", "hCrC", "aabbcccccc", 'c'},
      {"raise hidden A", "hArA", "aaaaaacccc", 'a'},
      {"close all", "cBcAcC", "          ", '-'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    TextWindows windows(s);
    WindowHandle h[3];
    const int at[3][2] = {{0, 0}, {2, 1}, {4, 2}};
    for (int i = 0; i < 3; ++i) {
      h[i] = windows.OpenWin(Plain(at[i][0], at[i][1], at[i][0] + 5, at[i][1] + 2));
      for (int y = 1; y <= 3; ++y) windows.PutText(1, y, std::string(6, static_cast<char>('a' + i)), 6);
    }
    // Written as i + 1 < size because the size is unsigned: size - 1 would wrap to a huge number
    // for the empty string of the first case.
    for (size_t i = 0; i + 1 < c.ops.size(); i += 2) {
      // A reference, since CloseWin empties the handle variable it is given. On a copy, the entry
      // in h would go on holding the handle of a closed window.
      WindowHandle& w = h[c.ops[i + 1] - 'A'];
      switch (c.ops[i]) {
        case 'r': windows.RaiseWin(w); break;
        case 'h': windows.HideWin(w); break;
        case 'c': windows.CloseWin(w); break;
      }
    }
    EXPECT_EQ(s.Text(3, 1, 10), c.row2);
    const WindowHandle top = windows.TopWin();
    // An empty top has to be tested first. Closed windows leave empty handles in h, and comparing
    // an empty top with those could name a letter.
    EXPECT_EQ(top ? static_cast<char>('a' + (top == h[0] ? 0 : top == h[1] ? 1 : 2)) : '-', c.top);
  }
}

TEST_F(WindowsTest, CloseOfTheCurrentWindowMakesTheTopOneCurrent) {
  WindowHandle a = tw.OpenWin(Plain(0, 0, 9, 4));
  WindowHandle b = tw.OpenWin(Plain(20, 0, 29, 4));
  // Opening makes a window current even when it starts hidden, but a hidden window can't be the
  // top one. The current and the top window are thus tracked apart.
  WindowHandle hidden = tw.OpenWin(MakeWindowSpec(40, 0, 49, 4, 7, 0, WindowCursor::Shown, LineWrap::Off,
                                                  StartAs::Hidden, WindowFrame::None, kNone, 7, 0));
  tw.RaiseWin(a);  // top: a, then b
  tw.UseWin(b);
  tw.CloseWin(b);
  EXPECT_FALSE(b);
  EXPECT_EQ(tw.CurrentWin(), a);

  tw.UseWin(hidden);  // current but not shown: a stays on top and becomes current after the close
  tw.CloseWin(hidden);
  EXPECT_EQ(tw.CurrentWin(), a);

  WindowHandle c = tw.OpenWin(Plain(60, 0, 69, 4));
  tw.UseWin(a);
  tw.CloseWin(c);  // not current: the current one stays
  EXPECT_EQ(tw.CurrentWin(), a);

  // CloseWin empties only the variable passed to it. This copy keeps the old value and stands for
  // a handle that outlived its window; calls with it must change nothing.
  const WindowHandle stale = a;
  tw.CloseWin(a);
  EXPECT_FALSE(tw.CurrentWin());
  EXPECT_FALSE(tw.TopWin());
  // Without a current window output goes nowhere; a stale handle names nothing.
  tw.WriteText("lost");
  tw.PutText(1, 1, "lost", 4);
  tw.UseWin(stale);
  tw.RaiseWin(stale);
  EXPECT_FALSE(tw.CurrentWin());
  EXPECT_EQ(Text(0, 0, 10), "          ");
  EXPECT_FALSE(tw.IsShown(stale));
  EXPECT_EQ(tw.GeometryOf(stale).width, 0);
}

struct TitleCase {
  const char* name;
  int right;  // of a window (0,0)-(right,2)
  std::string title;
  TitlePlacement placement;
  std::string top;
};

// A title has the top line between the corners, right - 1 columns. Centring rounds the left part
// down: with 9 columns and 4 letters, 5 are over, 2 before the title and 3 after. A title that is
// too long loses its end, never a corner.
TEST_F(WindowsTest, Titles) {
  const TitleCase cases[] = {
      {"upper left", 9, "Help", TitlePlacement::UpperLeft, "+Help----+"},
      {"upper centre, even", 9, "Help", TitlePlacement::UpperCentre, "+--Help--+"},
      {"upper centre, odd room", 10, "Help", TitlePlacement::UpperCentre, "+--Help---+"},
      {"exactly the width", 5, "Help", TitlePlacement::UpperCentre, "+Help+"},
      {"cut, left", 4, "Error", TitlePlacement::UpperLeft, "+Err+"},
      {"cut, centre", 4, "Error", TitlePlacement::UpperCentre, "+Err+"},
      {"empty", 5, "", TitlePlacement::UpperCentre, "+----+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    TextWindows windows(s);
    const WindowHandle w = windows.OpenWin(Framed(0, 0, c.right, 2));
    // The first title is longer than the second, so a leftover letter would show if TitleWin did
    // not redraw the frame line before writing.
    windows.TitleWin(w, "Something long", TitlePlacement::UpperLeft);  // replaced by the title under test
    windows.TitleWin(w, c.title, c.placement);
    EXPECT_EQ(s.Text(1, 1, c.right + 1), c.top);
    EXPECT_EQ(s.At(1, 2).attr, WindowAttr(14, 4));
    // Reads one column beyond the window as well: the line below the title and the cell to the
    // right of the frame must be untouched.
    EXPECT_EQ(s.Text(2, 1, c.right + 2), Between('|', std::string(c.right - 1, ' ')) + ' ');
  }
}

// Without a frame there is no line for a title, and the top row belongs to the contents. Drawing
// the title anyway would overwrite them.
TEST_F(WindowsTest, TitleOfAnUnframedWindowChangesNothing) {
  const WindowHandle w = tw.OpenWin(Plain(0, 0, 9, 2));
  tw.PutText(1, 1, "contents", 8);
  const Screen before = screen;
  tw.TitleWin(w, "Title", TitlePlacement::UpperLeft);
  EXPECT_EQ(screen, before);
}

struct NumberCase {
  unsigned number;
  int width;
  std::string text;
};

// The width is a minimum: positive pads on the left, negative pads on the right, and a number that
// needs more room is written in full. So 7 in 3 gives two blanks and a 7, while 1234 in 2 stays
// 1234.
TEST_F(WindowsTest, WriteNumberWidths) {
  const NumberCase cases[] = {
      {7, -3, "7  "},   {7, 3, "  7"},   {2, -3, "2  "},   {1234, 2, "1234"}, {1234, -2, "1234"},
      {0, 0, "0"},      {42, -1, "42"},  {42, 1, "42"},    {4294967295u, 12, "  4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " in " + std::to_string(c.width));
    Screen s;
    TextWindows windows(s);
    windows.OpenWin(Plain(0, 0, 19, 0));
    windows.WriteText("[");
    windows.WriteNumber(c.number, c.width);
    windows.WriteText("]");
    // The three extra characters are the two brackets and one blank after them. The closing
    // bracket shows where the cursor stood once the padding was written.
    EXPECT_EQ(s.Text(1, 1, static_cast<int>(c.text.size()) + 3), "[" + c.text + "] ");
  }
}

// The result has to equal writing each blank in turn, yet the test must end soon, so huge padding
// can't be done a character at a time. Seven letters and 1,000,000,001 characters make
// 1,000,000,008, a multiple of the width 4, which is why the cursor ends past the last column.
TEST_F(WindowsTest, WriteNumberWithAbsurdWidthsEnds) {
  const WindowHandle w = tw.OpenWin(Plain(0, 0, 3, 1, LineWrap::On));  // 4 x 2, wraps
  tw.WriteText("abcdefg");
  tw.WriteNumber(5, -1'000'000'001);  // "5" and a billion blanks: 1,000,000,001 characters from (4, 2)
  EXPECT_EQ(Interior(w), (Strings{"    ", "    "}));
  EXPECT_EQ(tw.CursorX(), 5);  // the last blank went into the last column
  EXPECT_EQ(tw.CursorY(), 2);
  tw.WriteNumber(9, INT_MAX);  // 2,147,483,646 blanks from past the edge end in column 2, "9" follows
  EXPECT_EQ(Interior(w), (Strings{"    ", "  9 "}));

  const WindowHandle n = tw.OpenWin(Plain(10, 0, 13, 1));  // no wrap
  // INT_MIN has no positive counterpart in int, so the width can't simply be negated. Without
  // wrap, everything past the fourth column is dropped.
  tw.WriteNumber(5, INT_MIN);
  EXPECT_EQ(Interior(n), (Strings{"5   ", "    "}));
  EXPECT_EQ(tw.CursorX(), 5);
}

TEST_F(WindowsTest, ResizeKeepsContentsAtWindowPositions) {
  const WindowHandle w = tw.OpenWin(Framed(2, 2, 7, 5));  // interior 4 x 2
  tw.TitleWin(w, "T", TitlePlacement::UpperCentre);
  tw.PutText(1, 1, "abcd", 4);
  tw.PutText(1, 2, "efgh", 4);
  // The cursor starts in a cell that the smaller interior no longer has, so the resize must pull
  // it back to the nearest one, (2, 1).
  tw.SetCursorPos(4, 2);
  // Changes the colour for cells made from now on. This is what later tells cells added by a
  // resize, on 2, from those that were kept, on 1.
  tw.SetTextBg(2);
  tw.ResizeWin(w, 2, 2, 5, 4);  // smaller: interior 2 x 1
  EXPECT_EQ(Interior(w), (Strings{"ab"}));
  EXPECT_EQ(tw.CursorX(), 2);
  EXPECT_EQ(tw.CursorY(), 1);
  tw.ResizeWin(w, 2, 2, 8, 5);  // larger again: what was cut off is gone, new cells in the current colours
  EXPECT_EQ(Rows(2, 2, 8, 5), (Strings{"+--T--+", "|ab   |", "|     |", "+-----+"}));
  EXPECT_EQ(tw.CellAt(w, 1, 1).attr, WindowAttr(7, 1));
  EXPECT_EQ(tw.CellAt(w, 3, 1).attr, WindowAttr(7, 2));
  EXPECT_EQ(tw.CellAt(w, 1, 2).attr, WindowAttr(7, 2));
}

TEST_F(WindowsTest, MovedWindowShowsAtItsNewPlace) {
  const WindowHandle under = tw.OpenWin(Plain(0, 0, 19, 4));
  Fill(under, '.');
  const WindowHandle menu = tw.OpenWin(Framed(1, 1, 5, 3));
  tw.TitleWin(menu, "M", TitlePlacement::UpperCentre);
  tw.PutText(1, 1, "abc", 3);
  const Strings expected{"+-M-+", "|abc|", "+---+"};
  EXPECT_EQ(Rows(1, 1, 5, 3), expected);
  // A resize to the same size is a move. Old and new places overlap here, so the cells given up,
  // column 1 and then row 1, must get the dots of the window below back, while title and contents
  // travel along.
  tw.ResizeWin(menu, 2, 1, 6, 3);  // one step right
  tw.ResizeWin(menu, 2, 2, 6, 4);  // one step down
  EXPECT_EQ(Rows(2, 2, 6, 4), expected);
  EXPECT_EQ(Rows(0, 0, 7, 4), (Strings{"........", "........", "..+-M-+.", "..|abc|.", "..+---+."}));
  tw.ResizeWin(menu, 12, 0, 16, 2);  // far away: both places recomposed
  EXPECT_EQ(Rows(0, 0, 19, 4), (Strings{"............+-M-+...", "............|abc|...", "............+---+...",
                                        "....................", "...................."}));

  // A hidden window moves without showing.
  tw.HideWin(menu);
  tw.ResizeWin(menu, 1, 1, 5, 3);
  EXPECT_EQ(Text(0, 1, 20), std::string(20, '.'));
  tw.RaiseWin(menu);
  EXPECT_EQ(Rows(1, 1, 5, 3), expected);
}

TEST_F(WindowsTest, RecomposesOnlyWhatChanged) {
  // The library owns the screen; a mark put there behind its back shows which cells it rewrote.
  const WindowHandle a = tw.OpenWin(Plain(0, 0, 39, 9, LineWrap::On));
  const WindowHandle b = tw.OpenWin(Framed(50, 0, 59, 5));
  tw.UseWin(a);
  // Every cell outside a's rectangle and b's old and new ones.
  auto outside = [](int x, int y) { return !((x <= 39 && y <= 9) || (x >= 50 && x <= 60 && y <= 6)); };
  auto mark = [&] {
    for (int y = 0; y < Screen::kRows; ++y)
      for (int x = 0; x < Screen::kCols; ++x)
        if (outside(x, y)) screen.At(y + 1, x + 1) = Cell{'#', 0x07};
  };
  auto marksKept = [&] {
    for (int y = 0; y < Screen::kRows; ++y)
      for (int x = 0; x < Screen::kCols; ++x)
        if (outside(x, y) && screen.At(y + 1, x + 1).ch != '#') return false;
    return true;
  };
  // From here on, composing the whole screen, even once, would turn the marks into blanks and fail
  // the test.
  mark();
  tw.PutText(1, 1, "text", 4);
  tw.WriteText("more text");
  tw.WriteNewLine();
  tw.ClearWin();
  tw.ResizeWin(b, 51, 1, 60, 6);
  tw.HideWin(b);
  tw.RaiseWin(b);
  // Kept marks alone would also pass if nothing were drawn at all, so the next check looks for b's
  // corner at its new place.
  EXPECT_TRUE(marksKept());
  EXPECT_EQ(screen.At(2, 52).ch, '+');  // b was drawn at its new place
}

TEST_F(WindowsTest, OutputToAHiddenWindowStaysInIt) {
  const WindowHandle shown = tw.OpenWin(Plain(0, 0, 9, 2));
  tw.PutText(1, 1, "shown", 5);
  const WindowHandle hidden = tw.OpenWin(MakeWindowSpec(0, 0, 9, 2, 7, 0, WindowCursor::Shown, LineWrap::On,
                                                        StartAs::Hidden, WindowFrame::None, kNone, 7, 0));
  EXPECT_EQ(tw.CurrentWin(), hidden);
  EXPECT_FALSE(tw.IsShown(hidden));
  // The hidden window covers the same cells as the shown one, so output that leaked through would
  // change this picture.
  const Screen before = screen;
  tw.WriteText("hidden text");
  tw.WriteNewLine();
  tw.PutText(1, 3, "put", 3);
  tw.ClearWin();
  tw.WriteText("kept");
  EXPECT_EQ(screen, before);
  // ClearWin also sends the cursor home, so the text written after it starts in the first column.
  EXPECT_EQ(Interior(hidden)[0], "kept      ");

  tw.RaiseWin(hidden);
  EXPECT_EQ(Text(0, 0, 10), "kept      ");
  tw.HideWin(hidden);
  EXPECT_EQ(Text(0, 0, 10), "shown     ");
  EXPECT_EQ(tw.CurrentWin(), hidden);  // hiding keeps it current
  EXPECT_EQ(tw.TopWin(), shown);

  // Output to a covered window stays under the cover until it goes.
  tw.RaiseWin(hidden);
  // UseWin changes where output goes but not the stacking order: the window becomes current and
  // stays covered.
  tw.UseWin(shown);
  tw.PutText(1, 2, "under", 5);
  EXPECT_EQ(Text(0, 1, 5), "     ");
  tw.HideWin(hidden);
  EXPECT_EQ(Text(0, 1, 5), "under");
}

TEST_F(WindowsTest, CursorFollowsTheCurrentWindow) {
  // Set before any window exists and compared at the very end: showing, hiding and moving the
  // cursor must leave its shape alone.
  screen.cursorShape = CursorShape::Underline;
  // The frame takes row 2 and column 0, so the interior is 78 by 19 and position (1, 1) is screen
  // cell (1, 3).
  const WindowHandle mainWin = tw.OpenWin(MakeWindowSpec(0, 2, 79, 22, 7, 0, WindowCursor::Shown, LineWrap::Off,
                                                         StartAs::Shown, WindowFrame::Drawn, kDouble, 7, 0));
  auto at = [&](int col, int row) {  // screen coordinates from 0
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_EQ(screen.cursorCol, col + 1);
    EXPECT_EQ(screen.cursorRow, row + 1);
  };
  at(1, 3);
  tw.WriteText("abc");
  at(4, 3);
  tw.WriteNewLine();
  at(1, 4);
  tw.SetCursorPos(78, 19);
  at(78, 21);
  tw.SetCursorPos(200, -5);  // kept inside
  at(78, 3);
  tw.WriteText("x");  // one past the edge shows on the last column
  // After a full line the cursor position is the width plus 1, 78 + 1 = 79. The window keeps that
  // value, although the screen cursor is drawn on column 78, inside the frame.
  EXPECT_EQ(tw.CursorX(), 79);
  at(78, 3);

  const WindowHandle box = tw.OpenWin(Framed(10, 10, 20, 12));  // its cursor is off
  EXPECT_FALSE(screen.cursorVisible);
  tw.ShowCursor();
  at(11, 11);
  tw.HideCursor();
  EXPECT_FALSE(screen.cursorVisible);
  // Each window remembers its own cursor setting and position, so going back brings the cursor up
  // again without a call to ShowCursor.
  tw.UseWin(mainWin);
  at(78, 3);
  tw.HideCursor();
  EXPECT_FALSE(screen.cursorVisible);
  // Turned on again first, so that the cursor can only vanish because the window is hidden.
  tw.ShowCursor();
  tw.HideWin(mainWin);  // current, but not shown
  EXPECT_FALSE(screen.cursorVisible);
  tw.RaiseWin(mainWin);
  at(78, 3);
  tw.ClearWin();
  at(1, 3);
  // CloseWin empties its argument and mainWin is const, so a copy is passed.
  WindowHandle m = mainWin;
  tw.CloseWin(m);  // box is current now, with its cursor off
  EXPECT_EQ(tw.CurrentWin(), box);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorShape, CursorShape::Underline);
}

struct ScrollCase {
  const char* name;
  bool wrap;
  std::string text;
  bool newLine;  // WriteNewLine after the text
  Strings rows;
  int cursorX, cursorY;
};

// The interior is 3 by 2. A character in the last column leaves the cursor at 4, and the move to
// the next line waits for another character. Six letters therefore fill the window without
// scrolling, and the seventh scrolls. A new line after a full line goes down once, not twice:
// after "abc" the cursor is at (1, 2).
TEST_F(WindowsTest, WritingAndScrolling) {
  const ScrollCase cases[] = {
      {"fits", true, "ab", false, {"ab ", "   "}, 3, 1},
      {"fills the line: wrap pending", true, "abc", false, {"abc", "   "}, 4, 1},
      {"wraps", true, "abcd", false, {"abc", "d  "}, 2, 2},
      {"fills the window without scrolling", true, "abcdef", false, {"abc", "def"}, 4, 2},
      {"scrolls on the next character", true, "abcdefg", false, {"def", "g  "}, 2, 2},
      {"scrolls twice", true, "abcdefghij", false, {"ghi", "j  "}, 2, 2},
      {"new line after a full line", true, "abc", true, {"abc", "   "}, 1, 2},
      {"new line on the last line scrolls", true, "abcd", true, {"d  ", "   "}, 1, 2},
      {"no wrap drops the rest", false, "abcdefg", false, {"abc", "   "}, 4, 1},
      {"no wrap, new line", false, "abcdefg", true, {"abc", "   "}, 1, 2},
      {"control bytes are glyphs", false, "\r\n\x1B", false, {"\r\n\x1B", "   "}, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    TextWindows windows(s);
    const WindowHandle w =
        windows.OpenWin(MakeWindowSpec(5, 5, 9, 8, 7, 0, WindowCursor::Shown, c.wrap ? LineWrap::On : LineWrap::Off,
                                       StartAs::Shown, WindowFrame::Drawn, kAscii, 7, 0));
    windows.WriteText(c.text);
    if (c.newLine) windows.WriteNewLine();
    EXPECT_EQ(InteriorOf(windows, w), c.rows);
    EXPECT_EQ(s.Text(7, 7, 3), c.rows[0]);
    EXPECT_EQ(s.Text(8, 7, 3), c.rows[1]);
    // The bottom frame line lies right below the scrolled lines and must stay in place when they
    // move up.
    EXPECT_EQ(s.Text(9, 6, 5), "+---+");
    EXPECT_EQ(windows.CursorX(), c.cursorX);
    EXPECT_EQ(windows.CursorY(), c.cursorY);
  }
}

TEST_F(WindowsTest, NewLineScrollsWithoutWrap) {
  const WindowHandle w = tw.OpenWin(Plain(0, 0, 3, 1));
  tw.WriteText("ab");
  tw.WriteNewLine();
  tw.WriteText("cd");
  // Comes before the new line on purpose: the scroll fills the fresh line with the colours set at
  // that moment, while "cd" moves up with its old ones.
  tw.SetTextBg(4);
  tw.WriteNewLine();
  tw.WriteText("e");
  EXPECT_EQ(Interior(w), (Strings{"cd  ", "e   "}));
  // Column 4 is beyond the "e", so its colour comes from the scroll and not from the text.
  EXPECT_EQ(tw.CellAt(w, 4, 2).attr, WindowAttr(7, 4));  // the new line is in the current colours
  EXPECT_EQ(tw.CellAt(w, 4, 1).attr, WindowAttr(7, 0));
}

TEST_F(WindowsTest, ColoursBelongToEachWindow) {
  const WindowHandle a = tw.OpenWin(Plain(0, 0, 9, 1));
  const WindowHandle b = tw.OpenWin(Plain(20, 0, 29, 1));
  tw.UseWin(a);
  tw.WriteText("x");
  tw.SetTextFg(14);
  tw.SetTextBg(1);
  tw.WriteText("y");
  // Window b must still write in its own 7 on 0 (0x07), although 14 on 1 (0x1E) was set just
  // before while a was current.
  tw.UseWin(b);
  tw.WriteText("z");
  tw.UseWin(a);
  tw.PutText(5, 1, "p", 1);
  EXPECT_EQ(AttrAt(0, 0), 0x07);
  EXPECT_EQ(AttrAt(1, 0), 0x1E);
  EXPECT_EQ(AttrAt(20, 0), 0x07);
  EXPECT_EQ(AttrAt(4, 0), 0x1E);
  EXPECT_EQ(AttrAt(2, 0), 0x07);  // earlier cells keep their colours
  // Clearing recolours all of the current window, its second row included, and leaves b alone.
  tw.ClearWin();
  EXPECT_EQ(Text(0, 0, 10), "          ");
  EXPECT_EQ(AttrAt(0, 0), 0x1E);
  EXPECT_EQ(AttrAt(9, 1), 0x1E);
  EXPECT_EQ(tw.CursorX(), 1);
  EXPECT_EQ(Text(20, 0, 1), "z");
}

}  // namespace
}  // namespace console
