/*
 * Builds the window descriptions from the colour table, opens three of the windows and runs the
 * modal error box. FillWindowSpecs has to come first, since OpenFrontEndWindows reads its specs
 * and stores the handles that CodeErrorBox later resizes, writes to and hides. Specs and handles
 * share one ScreenWindows, which ties the three steps together.
 */
#include "tarvex3/screen_windows.h"

#include "tarvex3/keyboard.h"

namespace tarvex3 {

namespace {

constexpr std::string_view kHelpTitle = "Help";
constexpr std::string_view kErrorTitle = "Error";
constexpr std::string_view kPressEsc = " Press [ESC] to continue";
constexpr uint8_t kEsc = 27;
constexpr int kErrorTop = 18;
constexpr int kErrorBottom = 21;
constexpr int kScreenRightEdge = 79;

}  // namespace

void FillWindowSpecs(const ColourTable& c, ScreenWindows& w) {
  using console::MakeWindowSpec, console::WindowCursor, console::LineWrap, console::StartAs, console::WindowFrame;
  // Rectangle, text colours, cursor, wrapping, shown or hidden at the start, frame, frame characters and colours.
  w.fullSpec = MakeWindowSpec(0, 0, 79, 24, c.normalFg, c.normalBg, WindowCursor::Shown, LineWrap::On, StartAs::Shown,
                              WindowFrame::None, kNoFrame, c.normalFg, c.normalBg);
  w.helpSpec = MakeWindowSpec(5, 5, 7, 7, c.helpFg, c.helpBg, WindowCursor::Hidden, LineWrap::Off, StartAs::Hidden,
                              WindowFrame::Drawn, kDoubleFrame, c.helpFg, c.helpBg);
  // Columns 5 to 7 are just a start: CodeErrorBox sets the real width at each showing. Rows 18 and
  // 21 agree with kErrorTop and kErrorBottom.
  w.errorSpec = MakeWindowSpec(5, 18, 7, 21, c.errorFg, c.errorBg, WindowCursor::Hidden, LineWrap::Off, StartAs::Hidden,
                               WindowFrame::Drawn, kDoubleFrame, c.errorFg, c.errorBg);
  // The normal colours are swapped here, so the banner stands out in reverse.
  w.bannerSpec = MakeWindowSpec(30, 8, 49, 13, c.normalBg, c.normalFg, WindowCursor::Hidden, LineWrap::Off,
                                StartAs::Shown, WindowFrame::Drawn, kDoubleFrame, c.normalBg, c.normalFg);
  w.mainSpec = MakeWindowSpec(0, 2, 79, 22, c.normalFg, c.normalBg, WindowCursor::Shown, LineWrap::Off, StartAs::Shown,
                              WindowFrame::Drawn, kMainWindowFrame, c.normalFg, c.normalBg);
}

void OpenFrontEndWindows(FrontEnd& fe) {
  ScreenWindows& w = fe.screenWindows;
  w.full = fe.windows.OpenWin(w.fullSpec);
  w.help = fe.windows.OpenWin(w.helpSpec);
  w.error = fe.windows.OpenWin(w.errorSpec);
  fe.windows.TitleWin(w.help, kHelpTitle, console::TitlePlacement::UpperLeft);
  fe.windows.TitleWin(w.error, kErrorTitle, console::TitlePlacement::UpperLeft);
}

void CodeErrorBox(FrontEnd& fe, std::string_view text, unsigned number) {
  console::TextWindows& win = fe.windows;
  // Taken before the error window comes into use; afterwards the window to go back to could no
  // longer be asked for.
  const console::WindowHandle back = win.TopWin();
  win.HideCursor();

  // Two interior lines, text length + 4 columns wide, centred across the screen.
  const int width = static_cast<int>(text.size()) + 5;
  // A text of 20 characters gives width 25, left 27 and right 52: 26 columns, 24 of them inside
  // the frame. Texts of up to 74 characters stay within columns 0 to 79.
  const int left = (kScreenRightEdge - width) / 2;
  win.ResizeWin(fe.screenWindows.error, left, kErrorTop, left + width, kErrorBottom);

  win.UseWin(fe.screenWindows.error);
  win.ClearWin();
  win.WriteText(text);
  win.WriteNumber(number, -3);
  win.WriteNewLine();
  win.WriteText(kPressEsc);
  win.RaiseWin(fe.screenWindows.error);

  if (!fe.settings.noBeep) Beep(fe.con);
  // An extended key comes as 0 and its scan code; the code is taken with it and never read as ESC.
  for (;;) {
    const uint8_t c = WaitKeyChar(fe.con, fe.keyboard);
    if (c == kEsc) break;
    if (c == 0) WaitKeyChar(fe.con, fe.keyboard);
  }

  win.HideWin(fe.screenWindows.error);
  win.UseWin(back);
  win.ShowCursor();
}

}  // namespace tarvex3
