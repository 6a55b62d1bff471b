// Overlapping text windows composed onto the screen model.
//
// Each window keeps its own cells, cursor, current colours and flags; the screen shows the shown windows
// in their z-order over a blank background, so taking a window away shows again exactly what it covered.
// Rectangles are in screen coordinates counted from 0 (columns 0-79, rows 0-24) and include the frame;
// positions inside a window count from 1 at the top-left character of its interior (the whole rectangle
// when the window has no frame). Exactly one window is the current one: output, cursor, colour and clear
// operations act on it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/pure/screen.h"

namespace console {

// Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right, then a zero.
using FrameChars = std::array<uint8_t, 9>;

// The description a window is created from.
struct WindowSpec {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
  uint8_t textFg = 7;
  uint8_t textBg = 0;
  bool cursorShown = false;
  bool wrapLines = false;
  bool startHidden = false;
  bool framed = false;
  FrameChars frameChars{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
  uint8_t frameFg = 7;
  uint8_t frameBg = 0;
};

// The four switches of a WindowSpec by name: the cursor, the wrapping, whether it is created hidden, the frame.
enum class WindowCursor : uint8_t { Hidden, Shown };
enum class LineWrap : uint8_t { Off, On };
enum class StartAs : uint8_t { Shown, Hidden };
enum class WindowFrame : uint8_t { None, Drawn };

// A WindowSpec from its thirteen values in field order.
WindowSpec MakeWindowSpec(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t textFg,
                          uint8_t textBg, WindowCursor cursor, LineWrap wrap, StartAs start, WindowFrame frame,
                          const FrameChars& frameChars, uint8_t frameFg, uint8_t frameBg);

// A window; the empty handle names none.
struct WindowHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const WindowHandle&) const = default;
};

enum class TitlePlacement : uint8_t {
  UpperLeft,    // right after the top-left corner
  UpperCentre,  // (interior width - title length) div 2 frame characters after the corner
};

// The PC attribute byte of a colour pair: background x 16 + foreground (a background of 8-15 sets the
// blink bit, as on the PC).
inline constexpr uint8_t WindowAttr(int fg, int bg) { return static_cast<uint8_t>(((bg & 15) << 4) | (fg & 15)); }

class TextWindows {
 public:
  // Composes onto `screen`, which it owns from now on (cells and cursor). The screen starts blank
  // (blanks in 0x07) with the cursor hidden.
  explicit TextWindows(Screen& screen);
  ~TextWindows();
  TextWindows(const TextWindows&) = delete;
  TextWindows& operator=(const TextWindows&) = delete;

  // The longest side a window rectangle may have, frame included.
  static constexpr int kMaxSide = 256;

  // Creates a window; unless spec.startHidden it is drawn on top of all others. It becomes current.
  // The interior is filled with blanks in the text colours, the frame drawn with its characters; the cursor
  // stands at (1, 1). A rectangle may reach past the screen (only the part on it shows). One that is
  // inverted, leaves no interior or has a side longer than kMaxSide is refused: the empty handle comes back
  // and nothing changes.
  WindowHandle OpenWin(const WindowSpec& spec);
  // Takes the window off the screen (showing what it covered) and frees it; `window` becomes empty. When
  // it was the current window, the window now on top becomes current (none when no window is shown).
  void CloseWin(WindowHandle& window);
  // Draws a title into the top line of the frame in the frame colours, cut to the interior width. It
  // replaces the title before (an empty text leaves the bare frame). A window without a frame has nowhere
  // to show one and is left as it is.
  void TitleWin(WindowHandle window, std::string_view title, TitlePlacement placement);
  // Makes the window current.
  void UseWin(WindowHandle window);
  // Shows the window (a hidden one too) above all others and makes it current.
  void RaiseWin(WindowHandle window);
  // Takes the window off the screen, showing what it covered; it keeps its contents and stays current if
  // it was. Output to a hidden window changes its contents and nothing on the screen.
  void HideWin(WindowHandle window);
  // Gives the window a new rectangle. The interior keeps its characters at the same window positions
  // (what no longer fits is lost, new cells are blanks in the current text colours); frame and title are drawn
  // anew at the new size; the cursor is kept inside the interior. A rectangle that OpenWin would refuse,
  // or one with a coordinate below 0 or above 65535, is refused (nothing changes).
  void ResizeWin(WindowHandle window, int left, int top, int right, int bottom);
  // The shown window on top of all others, or the empty handle.
  WindowHandle TopWin() const;
  // The current window, or the empty handle.
  WindowHandle CurrentWin() const;

  // The operations below act on the current window and do nothing when there is none.

  // The cursor of a window stands inside its interior, or one past its right edge after a character was
  // written into the last column. The screen's cursor follows the current window: it shows while that
  // window is shown, its cursor is switched on and the cursor's cell is on the screen (a cursor past the
  // edge shows on the last column); otherwise it is hidden. Its shape is left alone.

  // Moves the cursor to a window position; it is kept inside the interior.
  void SetCursorPos(int x, int y);
  // The interior becomes blanks in the current colours; the cursor goes to (1, 1).
  void ClearWin();
  void ShowCursor();
  void HideCursor();
  // The colours of later output (0-15).
  void SetTextFg(int colour);
  void SetTextBg(int colour);
  // Puts exactly n characters of `text` (blanks where it is shorter) at a window position in the current
  // colours without moving the cursor; what would pass the right edge of the interior is cut off (and
  // what would stand left of it, or on a line outside the interior).
  void PutText(int x, int y, std::string_view text, int n);
  // Writes CP437 bytes at the cursor as glyphs (control bytes too); the cursor moves on. With wrapping on,
  // a character that would pass the right edge goes to the start of the next line; with wrapping off it is
  // dropped. A new line needed below the last interior line scrolls the interior up by one line (the top
  // line is lost; the new bottom line is blanks in the current colours).
  void WriteText(std::string_view text);
  // Cursor to the start of the next line (CR LF), scrolling the interior up on the last line.
  void WriteNewLine();
  // The number in decimal, right-justified in `width` columns, or left-justified and padded with blanks
  // to -width columns when width is negative; a wider number is written whole.
  void WriteNumber(unsigned number, int width);

  // What a window holds, for tests and for callers that look: its rectangle, interior size and the cell
  // at a window position (whether shown or not). For a handle that names no open window the geometry is
  // all zeros and the window not shown; a position outside the interior gives a default Cell.
  struct Geometry {
    int left, top, right, bottom;  // the rectangle, frame included
    int width, height;             // the interior
  };
  Geometry GeometryOf(WindowHandle window) const;
  Cell CellAt(WindowHandle window, int x, int y) const;
  bool IsShown(WindowHandle window) const;
  // The current window's cursor, window-relative (0 when there is no current window).
  int CursorX() const;
  int CursorY() const;

 private:
  struct Window;
  // A rectangle in screen coordinates from 0, both corners included; empty when inverted.
  struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return left > right || top > bottom; }
    // Grows to hold the cell (x, y).
    void Include(int x, int y);
  };
  Window* Find(WindowHandle window) const;
  // Recomposes the screen cells of a rectangle (clipped to the screen) from the z-order.
  void Compose(const Rect& r);
  // Recomposes what changed in a window, when it is shown.
  void Refresh(const Window& w, const Rect& changed);
  void RemoveFromZOrder(Window& w);
  // Output at the cursor; each adds the cells it changed to `changed`.
  void WriteChar(Window& w, uint8_t ch, Rect& changed);
  void WriteRun(Window& w, std::string_view text, Rect& changed);
  void WriteBlanks(Window& w, long long count, Rect& changed);
  void NewLine(Window& w, Rect& changed);
  // The screen's cursor follows the current window.
  void PlaceCursor();

  Screen& screen_;
  std::vector<std::unique_ptr<Window>> windows_;  // every open window, in creation order
  std::vector<Window*> zOrder_;                   // the shown windows, bottom first
  Window* current_ = nullptr;
  int nextId_ = 1;
};

}  // namespace console
