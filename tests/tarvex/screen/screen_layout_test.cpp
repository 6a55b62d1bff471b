// The text window, the status line, horizontal scrolling and the renderer's cost of a keystroke.
#include <gtest/gtest.h>

#include "console/platform/terminal.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/frame/startup.h"
#include "tarvex/screen/display.h"
#include "tarvex/screen/screen_layout.h"
#include "tests/tarvex/harness.h"

namespace tarvex_test {
namespace {

// The status numbers: right-aligned in their fields, asterisks when they do not fit.
TEST(ScreenLayout, NumbersRightAlignedInTheirFields) {
  struct Case {
    int value;
    int width;
    const char* shown;
  };
  const Case cases[] = {{5, 4, "   5"},       {1234, 4, "1234"}, {12345, 4, "****"}, {0, 3, "  0"},
                        {32767, 6, " 32767"}, {-12, 4, " -12"},  {-123, 3, "***"},   {7, 0, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(tarvex::RightAligned(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

TEST(ScreenLayout, LongLinesScrollTheViewInStepsOfFifty) {
  Harness h("RITMG= 120\r\nTBPOS= 010,100\r\n");
  h.Start();
  std::string line;
  for (int i = 1; i <= 110; ++i) line += static_cast<char>('0' + i % 10);
  h.doc.lines[1] = line;
  h.cursor.cursorCol = h.cursor.cursorPos = 78;
  tarvex::RefreshLine(h.p, tarvex::Repaint::CursorRow);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.cursor.screenCol, 79);
  h.cursor.cursorCol = h.cursor.cursorPos = 80;
  tarvex::RefreshLine(h.p, tarvex::Repaint::CursorRow);
  EXPECT_EQ(h.cursor.viewLeft, 51);
  EXPECT_EQ(h.cursor.screenCol, 31);
  EXPECT_EQ(h.Text(4, 2, 78), line.substr(50) + std::string(18, ' '));
  EXPECT_EQ(h.Text(24, 2, 78), h.settings.ruler.substr(50) + std::string(8, ' '));
  EXPECT_EQ(h.Text(24, 51, 1), "\xc5");  // the tab stop at 100
  h.cursor.cursorCol = h.cursor.cursorPos = 50;
  tarvex::RefreshLine(h.p, tarvex::Repaint::CursorRow);
  EXPECT_EQ(h.cursor.viewLeft, 1);
  EXPECT_EQ(h.Text(4, 2, 78), line.substr(0, 78));
  EXPECT_EQ(h.Text(24, 11, 1), "\xc5");  // the tab stop at 10
}

TEST(ScreenLayout, StatusShowsTheCodeUnderTheCursorAndWideNumbers) {
  Harness h;
  h.Start();
  h.doc.lines[1] = std::string("a") + tarvex::kEffectMarker + '\x05' + tarvex::kEffectMarker + "xb";
  h.cursor.cursorPos = 2;
  h.cursor.cursorCol = 2;
  tarvex::ShowStatus(h.p);
  EXPECT_EQ(h.Text(2, 1, 7), " BLDON ");
  EXPECT_EQ(h.Attr(2, 2), 0x07);
  h.cursor.cursorPos = 5;
  tarvex::ShowStatus(h.p);
  EXPECT_EQ(h.Text(2, 2, 5), "     ");

  h.cursor.cursorCol = 9999;
  h.cursor.currentLine = 999999 % 1000;  // a line of the document; the field is checked below
  tarvex::ShowStatus(h.p);
  EXPECT_EQ(h.Text(1, 49, 4), "9999");
  h.cursor.cursorCol = 12345;
  tarvex::ShowStatus(h.p);
  EXPECT_EQ(h.Text(1, 49, 4), "****");
  EXPECT_EQ(h.Text(1, 60, 6), "   999");
}

TEST(ScreenLayout, RowsOutsideTheWindowRepaintAsBlanks) {
  Harness h("SMODE= 1\r\n");
  h.Start();
  for (int n = 1; n <= 7; ++n) h.doc.lines[n] = "typed " + std::to_string(n);
  tarvex::RepaintRegion(h.p, 5, 22, 2, 79);
  EXPECT_EQ(h.Text(14, 2, 78), std::string(78, ' '));
  EXPECT_EQ(h.Text(15, 2, 78), std::string(78, ' '));
  EXPECT_EQ(h.Text(16, 2, 7), "typed 1");
  EXPECT_EQ(h.Text(22, 2, 7), "typed 7");
}

TEST(ScreenLayout, FullRefreshRewritesWindowAndRulerWithCodesLeftOut) {
  Harness h;
  h.Start();
  h.doc.lines[2] = std::string("be") + tarvex::kEffectMarker + '\x06' + tarvex::kEffectMarker + "fore";
  h.doc.lineCount = 2;
  h.settings.ruler[9] = '\xc5';
  tarvex::RefreshLine(h.p, tarvex::Repaint::Window);
  EXPECT_EQ(h.Text(5, 1, 10), "\xba" "before   ");
  EXPECT_EQ(h.Text(24, 11, 1), "\xc5");
  h.settings.ruler[19] = '\xc5';
  tarvex::RefreshWindow(h.p, tarvex::RulerRow::Keep);
  EXPECT_EQ(h.Text(24, 21, 1), "\xc4");  // the ruler row is left alone
}

// What the terminal is sent for one keystroke in the text window once the working screen is shown.
TEST(ScreenLayout, AKeystrokeInTheWindowSendsAFewDozenBytes) {
  Harness h;
  console::Renderer renderer;
  std::string lastFrame;
  h.con.onShow = [&](const console::Screen& s) { lastFrame = renderer.Frame(s); };
  h.Start();
  EXPECT_GT(lastFrame.size(), 1000u);  // the first frame paints everything

  // A character typed at the cursor: the line, the cursor and the status change.
  h.doc.lines[1] = "a";
  h.cursor.cursorPos = h.cursor.cursorCol = 2;
  tarvex::RefreshLine(h.p, tarvex::Repaint::CursorRow);
  h.Run("");
  EXPECT_LE(lastFrame.size(), 60u) << "bytes: " << lastFrame.size();
  EXPECT_NE(lastFrame.find('a'), std::string::npos);
}

}  // namespace
}  // namespace tarvex_test
