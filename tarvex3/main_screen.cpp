#include "tarvex3/main_screen.h"

#include "console/pure/utf8_text.h"

#include "tarvex3/keyboard.h"
#include "tarvex3/menu_tree.h"
#include "tarvex3/screen_windows.h"
#include "tarvex3/startup.h"

namespace tarvex3 {

namespace {

constexpr uint8_t kEsc = 27;

// One key of the main screen: its character, or 0 for a key without one, whose scan code is taken with
// it so that it can never be read as a character of its own.
uint8_t ReadScreenKey(FrontEnd& fe) {
  const uint8_t c = WaitKeyChar(fe.con, fe.keyboard);
  if (c == 0) WaitKeyChar(fe.con, fe.keyboard);
  return c;
}

}  // namespace

void ShowBanner(FrontEnd& fe) {
  console::TextWindows& win = fe.windows;
  ScreenWindows& w = fe.screenWindows;
  fe.startup.phase = Phase::Banner;
  w.banner = win.OpenWin(w.bannerSpec);
  win.WriteText(kBannerText);

  win.UseWin(w.full);
  win.SetCursorPos(25, 22);
  win.WriteText(kModeText);
  win.SetCursorPos(28, 24);
  win.WriteText(kAnyKeyText);
  win.HideCursor();
  ReadScreenKey(fe);

  win.CloseWin(w.banner);
  win.ClearWin();
}

void ShowMainScreen(FrontEnd& fe) {
  console::TextWindows& win = fe.windows;
  ScreenWindows& w = fe.screenWindows;
  const ColourTable& c = fe.colours;

  // The status line on the top row in the normal colours swapped; the row below it stays blank.
  win.SetTextBg(c.normalFg);
  win.SetTextFg(c.normalBg);
  win.SetCursorPos(1, 1);
  win.WriteText(kStatusLine);
  win.SetTextBg(c.normalBg);
  win.SetTextFg(c.normalFg);

  w.main = win.OpenWin(w.mainSpec);
  fe.startup.phase = Phase::MainScreen;
  if (fe.startup.configError != 0) CodeErrorBox(fe, kConfigErrorText, fe.startup.configError);

  // The names as typed on a UTF-8 terminal show as their letters.
  win.WriteText(console::ShownAsCp437(fe.startup.firstFile));
  win.WriteNewLine();
  win.WriteText(console::ShownAsCp437(fe.startup.secondFile));
  win.WriteNewLine();
}

void MainKeyLoop(FrontEnd& fe) {
  while (fe.startup.commandCode != kQuitCode) {
    if (ReadScreenKey(fe) != kEsc) continue;
    fe.startup.commandCode = MenuCommand(fe, TextTarget::File);
  }
}

void EndFrontEnd(FrontEnd& fe) {
  console::TextWindows& win = fe.windows;
  win.CloseWin(fe.screenWindows.main);
  win.ClearWin();
  win.WriteText(kFarewell);
  win.WriteNewLine();
  fe.startup.phase = Phase::Ended;
}

void RunFrontEnd(FrontEnd& fe, const std::vector<std::string>& args) {
  // The windows take over the whole screen; the text cursor has the PC's underline shape.
  fe.con.screen().cursorShape = console::CursorShape::Underline;
  KeyboardInit(fe.con, fe.keyboard);
  StartUp(fe, args);
  OpenFrontEndWindows(fe);
  ShowBanner(fe);
  ShowMainScreen(fe);
  MainKeyLoop(fe);
  EndFrontEnd(fe);
}

}  // namespace tarvex3
