/*
 * Checks the bytes that Renderer::Frame produces for an 80-column Screen, and the results of
 * ToneBytes and ShiftFlagsFromVt. Some tests compare a frame with an exact string; others feed it
 * to a FakeTerminal and let ExpectShows compare the cells and cursor with the model. A Renderer
 * remembers what it sent before, so a test takes a full frame first, edits the Screen, and then
 * examines the difference in the next frame. Frames therefore have to reach one FakeTerminal in
 * the order they were made, and a new terminal needs a full repaint. Varied content comes from a
 * seeded generator, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

// A small terminal that understands what the renderer may send and records everything else as an error.
// Frames are checked by feeding them to it and comparing what it shows with the model.
struct FakeTerminal {
  struct TermCell {
    char32_t glyph = U'?';
    int fg = -1;  // SGR code; -1 the default colour
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool written = false;  // by a glyph since the last ClearWritten
  };

  // The width is fixed at 80 columns; the height varies so that a terminal without row 25 can be
  // modelled.
  explicit FakeTerminal(int height = Screen::kRows) : rows(height), cells(static_cast<size_t>(height) * 80) {}

  int rows;
  std::vector<TermCell> cells;
  int row = 1, col = 1;
  int fg = -1, bg = -1;
  bool bold = false, blink = false;
  bool autowrap = true;
  bool cursorVisible = true;
  int shape = 0;  // DECSCUSR parameter
  // Highest row asked for, kept before clamping, so a test can tell that a frame aimed below the
  // bottom edge.
  int maxRowAddressed = 0;
  std::vector<std::string> errors;

  // Rows and columns count from 1 as in the escape sequences, so At(2, 1) is index 80. There is no
  // range check; Csi and Glyph keep row and col inside the grid.
  TermCell& At(int r, int c) { return cells[static_cast<size_t>((r - 1) * 80 + (c - 1))]; }

  void ClearWritten() {
    for (auto& c : cells) c.written = false;
  }

  // Applies one parsed control sequence. The private marker, the intermediate bytes and the final
  // byte must match a known form exactly; anything else lands in errors, which makes the next
  // ExpectShows fail.
  void Csi(char priv, const std::vector<int>& p, std::string_view inter, char final) {
    // A missing or zero parameter takes the default, so a bare ESC [ H goes to row 1, column 1.
    auto param = [&p](size_t i, int dflt) { return i < p.size() && p[i] > 0 ? p[i] : dflt; };
    if (priv == 0 && inter.empty() && final == 'H') {
      // This has to come before the clamp in the next statement, or an address beyond the last row
      // would go unnoticed.
      maxRowAddressed = std::max(maxRowAddressed, param(0, 1));
      row = std::min(param(0, 1), rows);
      col = std::min(param(1, 1), 80);
    } else if (priv == 0 && inter.empty() && final == 'J' && param(0, 0) == 2) {
      // An erased cell takes the current background but keeps foreground -1 and stays unwritten.
      // ExpectShows wants a foreground of 30 or more, so clearing the screen cannot stand in for
      // painting blanks.
      for (auto& c : cells) c = TermCell{U' ', -1, bg, false, false, false};
    } else if (priv == 0 && inter.empty() && final == 'm') {
      // An empty parameter list still makes one pass with code 0, because ESC [ m means reset.
      for (size_t i = 0; i < std::max<size_t>(p.size(), 1); ++i) {
        int code = i < p.size() ? p[i] : 0;
        if (code == 0) {
          fg = bg = -1;
          bold = blink = false;
        } else if (code == 1) {
          bold = true;
        } else if (code == 5) {
          blink = true;
        } else if (code == 22) {
          bold = false;
        } else if (code == 25) {
          blink = false;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
          // The code itself is stored, so bright yellow as 93 stays distinct from bold plus 33,
          // and the two colour modes can be told apart.
          fg = code;
        } else if (code >= 40 && code <= 47) {
          bg = code;
        } else {
          errors.push_back("SGR " + std::to_string(code));
        }
      }
    } else if (priv == '?' && inter.empty() && (final == 'h' || final == 'l') && p.size() == 1) {
      bool on = final == 'h';
      if (p[0] == 25) {
        cursorVisible = on;
      } else if (p[0] == 7) {
        autowrap = on;
      } else {
        errors.push_back("mode " + std::to_string(p[0]));
      }
    } else if (priv == 0 && inter == " " && final == 'q') {
      shape = param(0, 0);
    } else {
      errors.push_back(std::string("CSI ") + (priv ? std::string(1, priv) : "") + " final " + final);
    }
  }

  // Draws with the current colours and advances. At column 80 the position stays put, and with
  // autowrap on this counts as an error, since a real terminal could then wrap or scroll. A frame
  // must turn autowrap off before it fills the last column.
  void Glyph(char32_t cp) {
    TermCell& c = At(row, col);
    c = TermCell{cp, fg, bg, bold, blink, true};
    if (col < 80) {
      ++col;
    } else if (autowrap) {
      errors.push_back("last column written with autowrap on");
    }
  }

  // Splits bytes into control sequences and UTF-8 glyphs. Colours, position and modes carry over
  // between calls, but a half-read sequence does not, so a sequence cut off at the end of the
  // input is reported as an error.
  void Feed(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      auto b = static_cast<unsigned char>(s[i]);
      if (b == 0x1b) {
        if (i + 1 >= s.size() || s[i + 1] != '[') {
          errors.push_back("ESC without [");
          return;
        }
        i += 2;
        char priv = 0;
        if (i < s.size() && s[i] == '?') priv = s[i++];
        std::vector<int> params;
        bool any = false;
        int cur = 0;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
          if (s[i] == ';') {
            // A semicolon closes a number and the end of the list closes the last one: "12;40"
            // gives 12 here and 40 after the loop.
            params.push_back(cur);
            cur = 0;
          } else {
            cur = cur * 10 + (s[i] - '0');
          }
          any = true;
          ++i;
        }
        // Without this test a sequence with no parameters would get a spurious 0 instead of an
        // empty list.
        if (any) params.push_back(cur);
        std::string inter;
        while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2f) inter.push_back(s[i++]);
        if (i >= s.size()) {
          errors.push_back("unfinished CSI");
          return;
        }
        Csi(priv, params, inter, s[i++]);
      } else if (b < 0x20 || b == 0x7f) {
        // CP437 has pictures for codes below 0x20 and for 0x7F. They must arrive as Unicode
        // characters, so a raw control byte means a model byte was sent untranslated.
        errors.push_back("control byte " + std::to_string(b));
        ++i;
      } else {
        // The lead byte gives the length and its low bits start the code point; each further byte
        // adds six bits. E2 95 94 goes 0x2, 0x95, 0x2554, which is the corner ╔.
        int len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
          cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
        Glyph(cp);
        i += static_cast<size_t>(len);
      }
    }
  }
};

// PC colours hold blue in bit 0 and red in bit 2, while ANSI has them the other way round. So PC 1
// (blue) becomes 4, PC 6 (brown) becomes 3, and 0, 2, 5 and 7 stay the same.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a terminal must show for a model cell, written out independently of the renderer.
void ExpectShows(FakeTerminal& term, const Screen& screen, int rows, bool eight = false) {
  ASSERT_TRUE(term.errors.empty()) << term.errors.front();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const Cell& cell = screen.At(r, c);
      const auto& shown = term.At(r, c);
      const int fg = cell.attr & 15;
      // Byte 0 is expected as a space.
      const char32_t glyph = cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch);
      const int wantFg = (eight || fg < 8 ? 30 : 90) + kAnsiOfPc[fg & 7];
      const int wantBg = 40 + kAnsiOfPc[(cell.attr >> 4) & 7];
      const bool wantBold = eight && fg >= 8;
      const bool wantBlink = (cell.attr & 0x80) != 0;
      if (shown.glyph != glyph || shown.fg != wantFg || shown.bg != wantBg || shown.bold != wantBold ||
          shown.blink != wantBlink) {
        FAIL() << "row " << r << " col " << c << " ch " << int{cell.ch} << " attr " << int{cell.attr}
               << ": shows U+" << std::hex << static_cast<uint32_t>(shown.glyph) << std::dec << " fg " << shown.fg
               << " bg " << shown.bg << " bold " << shown.bold << " blink " << shown.blink;
      }
    }
  }
  // A cursor on a row the terminal lacks must be hidden, even though the model calls it visible.
  // Its position is compared only while it is shown, because a hidden cursor may rest wherever the
  // drawing ended.
  bool cursorOn = screen.cursorVisible && screen.cursorRow <= rows;
  ASSERT_EQ(term.cursorVisible, cursorOn);
  if (cursorOn) {
    ASSERT_EQ(term.row, screen.cursorRow);
    ASSERT_EQ(term.col, screen.cursorCol);
  }
  // FakeTerminal starts with shape 0, so this also proves that the first frame sent a shape.
  ASSERT_EQ(term.shape, screen.cursorShape == CursorShape::Block ? 2 : 4);
}

// A deterministic stream of numbers for varied screens.
struct Lcg {
  uint32_t state;
  uint32_t Next(uint32_t bound) {
    // The arithmetic wraps modulo 2^32. The low bits of such a generator repeat after short
    // periods, so the result is taken from bit 8 upwards. `bound` must not be zero.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  }
};

Screen VariedScreen(Lcg& rng) {
  Screen s;
  // Braces fix the evaluation order from left to right, so the glyph is drawn before the attribute
  // and a seed gives the same screen with any compiler.
  for (auto& cell : s.cells) cell = Cell{static_cast<uint8_t>(rng.Next(256)), static_cast<uint8_t>(rng.Next(256))};
  s.cursorRow = 7;
  s.cursorCol = 33;
  return s;
}

// The SGR sequences of a frame, in order.
std::string SgrParts(const std::string& frame) {
  std::string out;
  size_t pos = 0;
  while ((pos = frame.find("\x1b[", pos)) != std::string::npos) {
    // Stops at the final bytes listed here; a sequence ending in another letter would run on into
    // the text after it. Extend the list if frames gain new sequences.
    size_t end = frame.find_first_of("HJmhlqc", pos + 2);
    if (end == std::string::npos) break;
    if (frame[end] == 'm') out += frame.substr(pos, end + 1 - pos);
    pos = end + 1;
  }
  return out;
}

TEST(Renderer, FirstFramePaintsEveryCellAndInvalidateRepaints) {
  for (bool eight : {false, true}) {
    SCOPED_TRACE(eight ? "eight colours" : "sixteen colours");
    Lcg rng{42};
    Screen screen = VariedScreen(rng);
    Renderer renderer(RenderOptions{eight, false});
    FakeTerminal term;
    std::string frame = renderer.Frame(screen);
    // The terminal's colours are unknown at the start, so the frame has to open with a reset.
    EXPECT_EQ(frame.substr(0, 4), "\x1b[0m");
    term.Feed(frame);
    ExpectShows(term, screen, 25, eight);
    for (auto& c : term.cells) ASSERT_TRUE(c.written);

    // After Invalidate everything is painted again, whatever the terminal showed meanwhile.
    FakeTerminal garbled;
    // Leaves stray text, colours, a hidden cursor and an underline shape, none of which the
    // renderer knows about. Autowrap is on here too, so the repaint has to set every mode again.
    garbled.Feed("\x1b[44;93mxyz\x1b[?25l\x1b[4 q");
    renderer.Invalidate();
    garbled.Feed(renderer.Frame(screen));
    ExpectShows(garbled, screen, 25, eight);
    EXPECT_EQ(renderer.Frame(screen), "");
  }
}

TEST(Renderer, RandomEditsKeepTheTerminalInStep) {
  for (bool eight : {false, true}) {
    SCOPED_TRACE(eight ? "eight colours" : "sixteen colours");
    Lcg rng{7};
    Screen screen = VariedScreen(rng);
    Renderer renderer(RenderOptions{eight, false});
    FakeTerminal term;
    // One terminal lives through all 300 steps, so a cell that a frame wrongly leaves out shows up
    // as a mismatch in that step.
    term.Feed(renderer.Frame(screen));
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      int edits = static_cast<int>(rng.Next(6));
      for (int e = 0; e < edits; ++e) {
        int row = static_cast<int>(rng.Next(25)) + 1;
        int col = static_cast<int>(rng.Next(80)) + 1;
        int len = static_cast<int>(rng.Next(12)) + 1;
        // Few attributes, so that runs and gaps share colours and the short-gap rewrite is exercised.
        uint8_t attr = static_cast<uint8_t>(std::vector<int>{0x07, 0x1f, 0x70, 0x8e, 0x0f}[rng.Next(5)]);
        // Writes every second column, leaving one-cell gaps between changes. The column can reach
        // 80 + 2 * 11 = 102, so the loop relies on how Fill treats columns past 80.
        for (int k = 0; k < len; ++k) screen.Fill(row, col + 2 * k, 1, static_cast<uint8_t>(rng.Next(256)), attr);
      }
      if (rng.Next(3) == 0) {
        screen.cursorRow = static_cast<int>(rng.Next(25)) + 1;
        screen.cursorCol = static_cast<int>(rng.Next(80)) + 1;
      }
      if (rng.Next(8) == 0) screen.cursorVisible = !screen.cursorVisible;
      if (rng.Next(8) == 0)
        screen.cursorShape = screen.cursorShape == CursorShape::Block ? CursorShape::Underline : CursorShape::Block;
      term.Feed(renderer.Frame(screen));
      ExpectShows(term, screen, 25, eight);
    }
  }
}

TEST(Renderer, UnchangedScreenWritesNothingAndCursorChangesOnlyTheirSequences) {
  Screen screen;
  screen.Write(1, 1, "Hello", 0x1f);
  Renderer renderer;
  renderer.Frame(screen);
  EXPECT_EQ(renderer.Frame(screen), "");

  struct Case {
    const char* what;
    // The lambdas below capture nothing, which lets them convert to a plain function pointer.
    void (*change)(Screen&);
    std::string expected;
  };
  // The order matters, as each change builds on the one before. The move to row 9 while hidden
  // sends nothing, so "show" must send 9;10 first, with column 10 left over from the first case.
  const Case cases[] = {
      {"move", [](Screen& s) { s.cursorRow = 5, s.cursorCol = 10; }, "\x1b[5;10H"},
      {"hide", [](Screen& s) { s.cursorVisible = false; }, "\x1b[?25l"},
      {"move while hidden", [](Screen& s) { s.cursorRow = 9; }, ""},
      {"show", [](Screen& s) { s.cursorVisible = true; }, "\x1b[9;10H\x1b[?25h"},
      {"underline", [](Screen& s) { s.cursorShape = CursorShape::Underline; }, "\x1b[4 q"},
      {"block", [](Screen& s) { s.cursorShape = CursorShape::Block; }, "\x1b[2 q"},
      {"home", [](Screen& s) { s.cursorRow = 1, s.cursorCol = 1; }, "\x1b[H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(screen);
    EXPECT_EQ(renderer.Frame(screen), c.expected);
    EXPECT_EQ(renderer.Frame(screen), "");
  }
}

TEST(Renderer, LinuxConsoleCursorShapes) {
  Screen screen;
  // With the second option set, the shape is sent as ESC [ ? n c instead of the form ending in "
  // q". FakeTerminal would record that as an error, so this test compares strings.
  Renderer renderer(RenderOptions{true, true});
  std::string first = renderer.Frame(screen);
  EXPECT_NE(first.find("\x1b[?6c"), std::string::npos);
  EXPECT_EQ(first.find(" q"), std::string::npos);
  screen.cursorShape = CursorShape::Underline;
  EXPECT_EQ(renderer.Frame(screen), "\x1b[?2c");
}

TEST(Renderer, OneChangedCellIsAShortFrame) {
  Lcg rng{3};
  Screen screen = VariedScreen(rng);
  Renderer renderer;
  FakeTerminal term;
  term.Feed(renderer.Frame(screen));
  screen.At(12, 40) = Cell{0xC9, 0x4e};
  std::string frame = renderer.Frame(screen);
  // Addressing the cell takes 8 bytes, the glyph 3 and the return to 7;33 another 7, which leaves
  // 21 of the permitted 39 for colours.
  EXPECT_LT(frame.size(), 40u) << frame;
  EXPECT_NE(frame.find("\x1b[12;40H"), std::string::npos) << frame;
  EXPECT_NE(frame.find("\xE2\x95\x94"), std::string::npos) << frame;
  // Forgets the full first frame, so that the flags checked below come from the second frame
  // alone.
  term.ClearWritten();
  term.Feed(frame);
  ExpectShows(term, screen, 25);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(term.At(r, c).written, r == 12 && c == 40) << r << "," << c;
}

TEST(Renderer, ColoursAndMinimalSgrChanges) {
  struct Case {
    uint8_t from, to;
    bool eight;
    std::string sgr;  // what turns a screen of `from` into one cell of `to`
  };
  const Case cases[] = {
      {0x07, 0x0f, false, "\x1b[97m"},
      {0x07, 0x01, false, "\x1b[34m"},     // PC blue is ANSI 4
      {0x07, 0x04, false, "\x1b[31m"},     // PC red is ANSI 1
      {0x07, 0x06, false, "\x1b[33m"},     // brown
      {0x07, 0x03, false, "\x1b[36m"},     // cyan
      {0x07, 0x1f, false, "\x1b[97;44m"},
      {0x07, 0x70, false, "\x1b[30;47m"},
      {0x07, 0x4e, false, "\x1b[93;41m"},
      {0x07, 0x8e, false, "\x1b[5;93m"},
      {0x07, 0x87, false, "\x1b[5m"},
      {0x8e, 0x0e, false, "\x1b[25m"},
      {0x07, 0x0f, true, "\x1b[1m"},
      {0x07, 0x1e, true, "\x1b[1;33;44m"},
      {0x07, 0x09, true, "\x1b[1;34m"},
      {0x8f, 0x07, true, "\x1b[22;25m"},
      {0x0f, 0x08, true, "\x1b[30m"},
      {0x1f, 0x1f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to) + (c.eight ? " eight" : ""));
    Screen screen;
    // A screen of one attribute leaves the renderer's current colours at `from`, whichever cell it
    // wrote last. The next frame then has to send just the codes that differ: from 0x8f to 0x07
    // with eight colours, bold and blink go off while foreground 37 stays.
    screen.Clear(c.from);
    Renderer renderer(RenderOptions{c.eight, false});
    FakeTerminal term;
    term.Feed(renderer.Frame(screen));
    screen.At(3, 3) = Cell{'x', c.to};
    std::string frame = renderer.Frame(screen);
    EXPECT_EQ(SgrParts(frame), c.sgr);
    term.Feed(frame);
    ExpectShows(term, screen, 25, c.eight);
  }
}

TEST(Renderer, Cp437Glyphs) {
  struct Case {
    uint8_t ch;
    std::string utf8;
  };
  const Case cases[] = {
      {0x0E, "\xE2\x99\xAB"},  // ♫
      {0xC9, "\xE2\x95\x94"},  // ╔
      {0x00, " "},
      {0x14, "\xC2\xB6"},      // ¶
      {0x7F, "\xE2\x8C\x82"},  // ⌂
      {0xDB, "\xE2\x96\x88"},  // █
      {0x1B, "\xE2\x86\x90"},  // ←, not an escape
      {'A', "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.ch));
    Screen screen;
    screen.Clear(0x07);
    screen.At(1, 1) = Cell{'.', 0x07};
    Renderer renderer;
    renderer.Frame(screen);
    screen.At(3, 5).ch = c.ch;
    // The attribute does not change, so the whole frame is the address, the glyph and the cursor's
    // return to its home position. Byte 0 still counts as a change from the cleared cell and is
    // sent as a space.
    EXPECT_EQ(renderer.Frame(screen), "\x1b[3;5H" + c.utf8 + "\x1b[H");
  }
}

TEST(Renderer, ChangingOneRowOfBoxesWritesOnlyThatRow) {
  Screen screen;
  screen.Clear(0x1f);
  screen.Fill(1, 1, 1, 0xC9, 0x1f);
  screen.Fill(1, 2, 78, 0xCD, 0x1f);
  screen.Fill(1, 80, 1, 0xBB, 0x1f);
  for (int r = 2; r <= 23; ++r) {
    screen.Fill(r, 1, 1, 0xBA, 0x1f);
    screen.Fill(r, 80, 1, 0xBA, 0x1f);
  }
  screen.Fill(24, 1, 1, 0xC8, 0x1f);
  screen.Fill(24, 2, 78, 0xCD, 0x1f);
  screen.Fill(24, 80, 1, 0xBC, 0x1f);
  Renderer renderer;
  FakeTerminal term;
  term.Feed(renderer.Frame(screen));
  ExpectShows(term, screen, 25);

  // Row 10 becomes a divider with a title.
  screen.Fill(10, 1, 1, 0xCC, 0x1f);
  screen.Fill(10, 2, 78, 0xCD, 0x1f);
  screen.Fill(10, 80, 1, 0xB9, 0x1f);
  screen.Write(10, 30, " Title ", 0x1e);
  std::string frame = renderer.Frame(screen);
  // Box characters take three bytes in UTF-8, so a row needs at most 240, with 40 more for
  // addressing and colours. Repainting the other rows would go far beyond that.
  EXPECT_LT(frame.size(), 80u * 3 + 40) << frame;
  term.ClearWritten();
  term.Feed(frame);
  ExpectShows(term, screen, 25);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_TRUE(r == 10 || !term.At(r, c).written) << r << "," << c;
}

TEST(Renderer, RowTwentyFiveOnlyOnTallTerminals) {
  Screen screen;
  screen.Write(24, 1, "last row", 0x70);
  screen.Write(25, 1, "hidden", 0x70);
  Renderer renderer;
  // Must precede the first frame, which would otherwise not know that row 25 is missing.
  renderer.SetTerminalRows(24);
  FakeTerminal term(24);
  term.Feed(renderer.Frame(screen));
  ExpectShows(term, screen, 24);
  // The fake clamps rows as it moves the cursor, so the picture alone would not reveal an address
  // of row 25.
  EXPECT_EQ(term.maxRowAddressed, 24);

  screen.Write(25, 1, "changed", 0x1f);
  // The model changed, but in a row that is not shown, so there is nothing to send.
  EXPECT_EQ(renderer.Frame(screen), "");
  screen.cursorRow = 25;
  EXPECT_EQ(renderer.Frame(screen), "\x1b[?25l");

  // The terminal grows: a full repaint that includes row 25.
  renderer.SetTerminalRows(30);
  // A new terminal knows nothing of the earlier frames, so it comes out right only if the frame
  // repaints everything. 25 rows are enough although the renderer was told 30, since the model
  // ends there. The cursor, still on row 25, must be visible again.
  FakeTerminal tall(25);
  std::string frame = renderer.Frame(screen);
  EXPECT_NE(frame.find("\x1b[2J"), std::string::npos);
  tall.Feed(frame);
  ExpectShows(tall, screen, 25);
}

TEST(ToneBytes, TheLinuxConsolePlaysEachToneAtItsPitchElsewhereTheBell) {
  // On the Linux console ESC [ 10 ; n ] sets the bell's pitch in Hz and ESC [ 11 ; n ] its length
  // in ms. The bell follows, and the forms without a number restore the defaults so that later
  // bells sound normal.
  EXPECT_EQ(ToneBytes(true, 1000, 167), "\x1b[10;1000]\x1b[11;167]\a\x1b[10]\x1b[11]");
  EXPECT_EQ(ToneBytes(true, 2000, 50), "\x1b[10;2000]\x1b[11;50]\a\x1b[10]\x1b[11]");
  EXPECT_EQ(ToneBytes(false, 1000, 167), "\a");
  // 18 Hz and less are not played.
  EXPECT_EQ(ToneBytes(true, 18, 100), "");
  // Silence applies to the plain bell as well: a frequency of 0 must not ring it.
  EXPECT_EQ(ToneBytes(false, 0, 100), "");
}

TEST(ShiftFlagsFromVt, ConsoleBitsToPcBits) {
  EXPECT_EQ(ShiftFlagsFromVt(0), 0);
  // The console's shift bit does not say which side was pressed, and it is reported as the left
  // key.
  EXPECT_EQ(ShiftFlagsFromVt(1), shift::kLeftShift);
  EXPECT_EQ(ShiftFlagsFromVt(4), shift::kCtrl);
  EXPECT_EQ(ShiftFlagsFromVt(8), shift::kAlt);
  EXPECT_EQ(ShiftFlagsFromVt(1 | 2 | 4 | 8), shift::kLeftShift | shift::kCtrl | shift::kAlt);  // 2 is AltGr
}

}  // namespace
}  // namespace console
