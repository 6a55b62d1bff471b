/*
 * Composes overlapping text windows onto one 80 by 25 screen. A drawing operation first writes
 * into the cells a window keeps for itself, gathers the touched area as a rectangle in screen
 * coordinates from 0, and then has Compose rebuild that area from the background and the z-order,
 * bottom window first. Lookups turn a handle into a pointer to a window owned by windows_, while
 * zOrder_ and current_ refer to the same objects without owning them. PlaceCursor comes last in an
 * operation, because it reads the position, the shown flag and the current window that the steps
 * before it have settled.
 */
#include "console/pure/windows.h"

#include <algorithm>
#include <string>
#include <utility>

namespace console {

namespace {

constexpr uint8_t kBackgroundAttr = 0x07;
// A WindowSpec's 16-bit fields cannot exceed this, so the upper limit matters for the plain ints
// that ResizeWin receives.
constexpr int kMaxCoordinate = 65535;

// Indices into FrameChars.
enum FrameIndex : int { kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };

}  // namespace

// The object stays at one heap address from OpenWin to CloseWin, so raw pointers to it survive
// growth of windows_. The cells vector must hold Cols() x Rows() cells, so whoever changes the
// rectangle must also reassign it. ValidRect ensures that Width() and Height() are at least 1.
struct TextWindows::Window {
  int id = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool framed = false;
  FrameChars frameChars{};
  uint8_t frameAttr = 0x07;
  uint8_t textFg = 7, textBg = 0;
  bool cursorOn = false;
  bool wrap = false;
  // True exactly while the window is in zOrder_; the two must change together.
  bool shown = false;
  // 1 to Width() + 1 (one past the edge after the last column was written), 1 to Height().
  int cursorX = 1, cursorY = 1;
  std::string title;
  TitlePlacement placement = TitlePlacement::UpperLeft;
  std::vector<Cell> cells;  // the whole rectangle, frame included, row by row

  int Cols() const { return right - left + 1; }
  int Rows() const { return bottom - top + 1; }
  int Inset() const { return framed ? 1 : 0; }
  int Width() const { return Cols() - 2 * Inset(); }
  int Height() const { return Rows() - 2 * Inset(); }
  uint8_t TextAttr() const { return WindowAttr(textFg, textBg); }

  // A cell by its offset in the rectangle, from 0.
  Cell& Raw(int col, int row) { return cells[static_cast<size_t>(row * Cols() + col)]; }
  const Cell& Raw(int col, int row) const { return cells[static_cast<size_t>(row * Cols() + col)]; }
  // An interior cell by window position, from 1.
  Cell& At(int x, int y) { return Raw(x - 1 + Inset(), y - 1 + Inset()); }
  const Cell& At(int x, int y) const { return Raw(x - 1 + Inset(), y - 1 + Inset()); }

  // From a window position counted from 1 to a screen column counted from 0: with left = 10 and a
  // frame, x = 1 gives 10 + 1 + 1 - 1 = 11.
  int ScreenX(int x) const { return left + Inset() + x - 1; }
  int ScreenY(int y) const { return top + Inset() + y - 1; }
  Rect Bounds() const { return Rect{left, top, right, bottom}; }
  Rect InteriorLine(int y, int x1, int x2) const { return Rect{ScreenX(x1), ScreenY(y), ScreenX(x2), ScreenY(y)}; }
  Rect Interior() const { return Rect{ScreenX(1), ScreenY(1), ScreenX(Width()), ScreenY(Height())}; }

  void ClearInterior() {
    for (int y = 1; y <= Height(); ++y)
      for (int x = 1; x <= Width(); ++x) At(x, y) = Cell{' ', TextAttr()};
  }

  // Redraws the complete border before the title, so a shorter title leaves nothing of a longer
  // one behind. The interior is not touched.
  void DrawFrame() {
    if (!framed) return;
    const int c = Cols(), r = Rows();
    auto put = [&](int col, int row, int which) { Raw(col, row) = Cell{frameChars[which], frameAttr}; };
    put(0, 0, kTopLeft);
    put(c - 1, 0, kTopRight);
    put(0, r - 1, kBottomLeft);
    put(c - 1, r - 1, kBottomRight);
    for (int col = 1; col < c - 1; ++col) {
      put(col, 0, kTop);
      put(col, r - 1, kBottom);
    }
    for (int row = 1; row < r - 1; ++row) {
      put(0, row, kLeft);
      put(c - 1, row, kRight);
    }
    // In an interior 10 wide, a centred title of 5 characters starts at 1 + (10 - 5) / 2 = 3 and
    // fills columns 3 to 7 of the rectangle. The cut to Width() keeps the title off the right
    // corner.
    const int length = std::min(static_cast<int>(title.size()), Width());
    const int start = 1 + (placement == TitlePlacement::UpperCentre ? (Width() - length) / 2 : 0);
    for (int i = 0; i < length; ++i) Raw(start + i, 0) = Cell{static_cast<uint8_t>(title[i]), frameAttr};
  }

  // The interior scrolls up by one line; the new bottom line is blanks in the current colours.
  void ScrollUp() {
    // Runs from the top down so that each line is read before it is overwritten; the other
    // direction would copy the bottom line everywhere.
    for (int y = 1; y < Height(); ++y)
      for (int x = 1; x <= Width(); ++x) At(x, y) = At(x, y + 1);
    for (int x = 1; x <= Width(); ++x) At(x, Height()) = Cell{' ', TextAttr()};
  }
};

namespace {

// A rectangle that can hold a window: within the coordinate range, not inverted, at most kMaxSide on each
// side, with an interior.
bool ValidRect(long long left, long long top, long long right, long long bottom, bool framed) {
  // With the coordinates bounded here first, the subtractions below stay small.
  if (left < 0 || top < 0 || right > kMaxCoordinate || bottom > kMaxCoordinate) return false;
  const long long cols = right - left + 1, rows = bottom - top + 1;
  const long long frame = framed ? 2 : 0;
  // A frame takes two cells in each direction, so a framed window needs at least 3 by 3: columns 5
  // to 6 are enough without a frame and refused with one. The upper limit keeps Cols() x Rows() at
  // 65536 or less, well within an int.
  return cols > frame && rows > frame && cols <= TextWindows::kMaxSide && rows <= TextWindows::kMaxSide;
}

}  // namespace

WindowSpec MakeWindowSpec(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t textFg, uint8_t textBg,
                          WindowCursor cursor, LineWrap wrap, StartAs start, WindowFrame frame,
                          const FrameChars& frameChars, uint8_t frameFg, uint8_t frameBg) {
  // The values are matched to the fields by position, so this order must follow the declaration of
  // WindowSpec.
  return WindowSpec{left,
                    top,
                    right,
                    bottom,
                    textFg,
                    textBg,
                    cursor == WindowCursor::Shown,
                    wrap == LineWrap::On,
                    start == StartAs::Hidden,
                    frame == WindowFrame::Drawn,
                    frameChars,
                    frameFg,
                    frameBg};
}

TextWindows::TextWindows(Screen& screen) : screen_(screen) {
  screen_.Clear(kBackgroundAttr);
  screen_.cursorVisible = false;
}

// Defined here because destroying the unique_ptrs needs the complete Window type, which the header
// only declares.
TextWindows::~TextWindows() = default;

// Ids are handed out counting upward, so a handle kept after its window was closed finds nothing
// rather than a newer window.
TextWindows::Window* TextWindows::Find(WindowHandle window) const {
  if (!window) return nullptr;
  for (const auto& w : windows_)
    if (w->id == window.id) return w.get();
  return nullptr;
}

// An empty rectangle, such as a default Rect with right = -1, fails the test after clipping and
// leaves the screen as it is. Screen counts from 1, hence the + 1 on each row and column passed to
// it.
void TextWindows::Compose(const Rect& r) {
  const int left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int right = std::min(r.right, Screen::kCols - 1), bottom = std::min(r.bottom, Screen::kRows - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) screen_.Fill(y + 1, left + 1, right - left + 1, ' ', kBackgroundAttr);
  // Later windows overwrite earlier ones, which gives the overlap. A window over columns 70 to 90
  // is clipped to 70 to 79 and supplies its own columns 0 to 9.
  for (const Window* w : zOrder_) {
    const int l = std::max(left, w->left), t = std::max(top, w->top);
    const int rt = std::min(right, w->right), b = std::min(bottom, w->bottom);
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= rt; ++x) screen_.At(y + 1, x + 1) = w->Raw(x - w->left, y - w->top);
  }
}

// Goes through Compose instead of copying the window's cells straight out, so windows lying above
// it keep covering it.
void TextWindows::Refresh(const Window& w, const Rect& changed) {
  if (w.shown) Compose(changed);
}

// Leaves the screen cells as they were; the caller has to compose the bounds afterwards. A window
// that is already hidden is not in the list, and nothing is erased.
void TextWindows::RemoveFromZOrder(Window& w) {
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), &w), zOrder_.end());
  w.shown = false;
}

void TextWindows::PlaceCursor() {
  const Window* w = current_;
  // Hidden first, so that each early return below leaves no stale cursor on the screen.
  screen_.cursorVisible = false;
  if (w == nullptr || !w->shown || !w->cursorOn) return;
  // cursorX can be Width() + 1 after a write into the last column; in a window 10 wide, 11 is
  // shown at 10.
  const int x = w->ScreenX(std::min(w->cursorX, w->Width())), y = w->ScreenY(w->cursorY);
  if (x < 0 || x >= Screen::kCols || y < 0 || y >= Screen::kRows) return;
  screen_.cursorCol = x + 1;
  screen_.cursorRow = y + 1;
  screen_.cursorVisible = true;
}

WindowHandle TextWindows::OpenWin(const WindowSpec& spec) {
  if (!ValidRect(spec.left, spec.top, spec.right, spec.bottom, spec.framed)) return WindowHandle{};
  auto owned = std::make_unique<Window>();
  Window& w = *owned;
  w.id = nextId_++;
  w.left = spec.left;
  w.top = spec.top;
  w.right = spec.right;
  w.bottom = spec.bottom;
  w.framed = spec.framed;
  w.frameChars = spec.frameChars;
  w.frameAttr = WindowAttr(spec.frameFg, spec.frameBg);
  w.textFg = spec.textFg & 15;
  w.textBg = spec.textBg & 15;
  w.cursorOn = spec.cursorShown;
  w.wrap = spec.wrapLines;
  // Needs the rectangle set above, and the two drawing calls below need both these cells and the
  // framed flag.
  w.cells.assign(static_cast<size_t>(w.Cols() * w.Rows()), Cell{});
  w.ClearInterior();
  w.DrawFrame();
  windows_.push_back(std::move(owned));
  if (!spec.startHidden) {
    zOrder_.push_back(&w);
    w.shown = true;
    Compose(w.Bounds());
  }
  // A window that starts hidden becomes current too; PlaceCursor then hides the screen's cursor.
  current_ = &w;
  PlaceCursor();
  return WindowHandle{w.id};
}

void TextWindows::CloseWin(WindowHandle& window) {
  Window* w = Find(window);
  // Cleared before the null test, so a handle that names no open window also comes back empty.
  window = WindowHandle{};
  if (w == nullptr) return;
  // Copied now because the window is freed before its area is composed.
  const Rect bounds = w->Bounds();
  const bool wasShown = w->shown;
  RemoveFromZOrder(*w);
  // Must follow the removal from zOrder_, or back() could still be the window being closed.
  if (current_ == w) current_ = zOrder_.empty() ? nullptr : zOrder_.back();
  windows_.erase(std::find_if(windows_.begin(), windows_.end(), [w](const auto& p) { return p.get() == w; }));
  if (wasShown) Compose(bounds);
  PlaceCursor();
}

void TextWindows::TitleWin(WindowHandle window, std::string_view title, TitlePlacement placement) {
  Window* w = Find(window);
  if (w == nullptr || !w->framed) return;
  w->title.assign(title);
  w->placement = placement;
  w->DrawFrame();
  // The title lies in the top line, so recomposing that one line is enough.
  Refresh(*w, Rect{w->left, w->top, w->right, w->top});
}

void TextWindows::UseWin(WindowHandle window) {
  if (Window* w = Find(window)) {
    current_ = w;
    PlaceCursor();
  }
}

void TextWindows::RaiseWin(WindowHandle window) {
  Window* w = Find(window);
  if (w == nullptr) return;
  // A hidden window is not in zOrder_ and so cannot be its back(); it takes this branch and
  // becomes shown. A window already on top needs no redrawing.
  if (zOrder_.empty() || zOrder_.back() != w) {
    RemoveFromZOrder(*w);
    zOrder_.push_back(w);
    w->shown = true;
    Compose(w->Bounds());
  }
  current_ = w;
  PlaceCursor();
}

void TextWindows::HideWin(WindowHandle window) {
  Window* w = Find(window);
  if (w == nullptr || !w->shown) return;
  RemoveFromZOrder(*w);
  Compose(w->Bounds());
  PlaceCursor();
}

void TextWindows::ResizeWin(WindowHandle window, int left, int top, int right, int bottom) {
  Window* w = Find(window);
  if (w == nullptr || !ValidRect(left, top, right, bottom, w->framed)) return;
  if (left == w->left && top == w->top && right == w->right && bottom == w->bottom) return;
  // A full copy, cells included: the new width changes how offsets map to cells, so the old
  // contents must be read through the old geometry.
  const Window old = *w;
  w->left = left;
  w->top = top;
  w->right = right;
  w->bottom = bottom;
  w->cells.assign(static_cast<size_t>(w->Cols() * w->Rows()), Cell{});
  w->ClearInterior();
  const int keepW = std::min(old.Width(), w->Width()), keepH = std::min(old.Height(), w->Height());
  for (int y = 1; y <= keepH; ++y)
    for (int x = 1; x <= keepW; ++x) w->At(x, y) = old.At(x, y);
  w->DrawFrame();
  // A cursor past the old edge stays past the edge, or on the same position when that is now inside.
  w->cursorX = std::min(w->cursorX, old.cursorX > old.Width() ? w->Width() + 1 : w->Width());
  w->cursorY = std::min(w->cursorY, w->Height());
  if (w->shown) {
    const Rect a = old.Bounds(), b = w->Bounds();
    const Rect both{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    auto area = [](const Rect& r) { return static_cast<long long>(r.right - r.left + 1) * (r.bottom - r.top + 1); };
    // Chooses the cheaper redraw; the picture is the same either way. A 10 by 10 window moved one
    // column right has a joint area of 110 against 200, so one pass is made; moved 50 columns
    // right it is 600 against 200, so the two rectangles are composed separately.
    if (area(both) <= area(a) + area(b)) {
      Compose(both);
    } else {
      Compose(a);
      Compose(b);
    }
  }
  PlaceCursor();
}

WindowHandle TextWindows::TopWin() const { return zOrder_.empty() ? WindowHandle{} : WindowHandle{zOrder_.back()->id}; }

WindowHandle TextWindows::CurrentWin() const { return current_ ? WindowHandle{current_->id} : WindowHandle{}; }

void TextWindows::SetCursorPos(int x, int y) {
  Window* w = current_;
  if (w == nullptr) return;
  // The limit is Width(), not Width() + 1: a position set here never starts in the past-the-edge
  // state. std::clamp needs the upper bound to be at least 1, which ValidRect guarantees.
  w->cursorX = std::clamp(x, 1, w->Width());
  w->cursorY = std::clamp(y, 1, w->Height());
  PlaceCursor();
}

void TextWindows::ClearWin() {
  Window* w = current_;
  if (w == nullptr) return;
  w->ClearInterior();
  w->cursorX = w->cursorY = 1;
  Refresh(*w, w->Interior());
  PlaceCursor();
}

void TextWindows::ShowCursor() {
  if (current_ == nullptr) return;
  current_->cursorOn = true;
  PlaceCursor();
}

void TextWindows::HideCursor() {
  if (current_ == nullptr) return;
  current_->cursorOn = false;
  PlaceCursor();
}

void TextWindows::SetTextFg(int colour) {
  // Keeps the low four bits, so 16 becomes 0. Cells already written keep their attribute.
  if (current_) current_->textFg = static_cast<uint8_t>(colour & 15);
}

void TextWindows::SetTextBg(int colour) {
  if (current_) current_->textBg = static_cast<uint8_t>(colour & 15);
}

void TextWindows::PutText(int x, int y, std::string_view text, int n) {
  Window* w = current_;
  if (w == nullptr || n <= 0 || y < 1 || y > w->Height()) return;
  // Window positions x .. x + n - 1, clipped to the interior.
  const long long first = std::max<long long>(x, 1);
  // Widened before adding, so a large x and n cannot overflow an int.
  const long long last = std::min<long long>(static_cast<long long>(x) + n - 1, w->Width());
  if (first > last) return;
  for (long long p = first; p <= last; ++p) {
    // Counted from the unclipped x, so clipping on the left skips characters instead of shifting
    // the text: "HELLO" at x = -1 with n = 5 puts "LLO" at positions 1 to 3.
    const size_t i = static_cast<size_t>(p - x);
    w->At(static_cast<int>(p), y) = Cell{i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '}, w->TextAttr()};
  }
  Refresh(*w, w->InteriorLine(y, static_cast<int>(first), static_cast<int>(last)));
}

void TextWindows::Rect::Include(int x, int y) {
  // The first cell replaces the empty rectangle; taking the minimum with its initial left of 0
  // would stretch the area to the screen's edge.
  if (Empty()) {
    left = right = x;
    top = bottom = y;
    return;
  }
  left = std::min(left, x);
  right = std::max(right, x);
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

void TextWindows::NewLine(Window& w, Rect& changed) {
  w.cursorX = 1;
  // Moving down changes no cell, so nothing is added to `changed`; a scroll changes the whole
  // interior, which its two opposite corners cover.
  if (w.cursorY < w.Height()) {
    ++w.cursorY;
    return;
  }
  w.ScrollUp();
  const Rect inside = w.Interior();
  changed.Include(inside.left, inside.top);
  changed.Include(inside.right, inside.bottom);
}

void TextWindows::WriteChar(Window& w, uint8_t ch, Rect& changed) {
  // The wrap waits for the next character: in a window 10 wide the tenth leaves cursorX at 11, and
  // the eleventh moves to a new line first. Text that exactly fills the last line therefore does
  // not scroll yet.
  if (w.cursorX > w.Width()) {
    if (!w.wrap) return;
    NewLine(w, changed);
  }
  w.At(w.cursorX, w.cursorY) = Cell{ch, w.TextAttr()};
  changed.Include(w.ScreenX(w.cursorX), w.ScreenY(w.cursorY));
  ++w.cursorX;
}

void TextWindows::WriteRun(Window& w, std::string_view text, Rect& changed) {
  for (char c : text) {
    if (!w.wrap && w.cursorX > w.Width()) return;  // the rest would be dropped
    WriteChar(w, static_cast<uint8_t>(c), changed);
  }
}

void TextWindows::WriteBlanks(Window& w, long long count, Rect& changed) {
  const long long width = w.Width();
  if (!w.wrap) {
    // The cells left on the line: width 10 and cursorX 8 leave 3, and a cursor past the edge
    // leaves 0.
    count = std::min(count, width + 1 - w.cursorX);
  } else {
    // After width x (height + 1) blanks in a row the interior holds nothing else, whatever came before, and
    // the cursor stands on the last line; only the column is left to find.
    const long long full = width * (w.Height() + 1);
    // Removes whole lines from the count, so the final column is unchanged and the loop stays
    // short. With width 10 and height 4, full is 50, and 1000007 blanks become 50 + 999957 % 10 =
    // 57.
    if (count > full + width) count = full + (count - full) % width;
  }
  for (long long i = 0; i < count; ++i) WriteChar(w, ' ', changed);
}

void TextWindows::WriteText(std::string_view text) {
  Window* w = current_;
  if (w == nullptr) return;
  Rect changed;
  // The run collects its changes in one rectangle, so the screen is composed once per call, not
  // once per character.
  WriteRun(*w, text, changed);
  Refresh(*w, changed);
  PlaceCursor();
}

void TextWindows::WriteNewLine() {
  Window* w = current_;
  if (w == nullptr) return;
  Rect changed;
  NewLine(*w, changed);
  Refresh(*w, changed);
  PlaceCursor();
}

void TextWindows::WriteNumber(unsigned number, int width) {
  Window* w = current_;
  if (w == nullptr) return;
  const std::string digits = std::to_string(number);
  // Widened before the sign is turned, since the most negative int has no positive counterpart in
  // an int.
  const long long columns = width < 0 ? -static_cast<long long>(width) : width;
  // 42 in width 5 gets 3 blanks before it, in width -5 three after it; 12345 in width 3 would give
  // -2, which becomes 0.
  const long long pad = std::max<long long>(columns - static_cast<long long>(digits.size()), 0);
  Rect changed;
  if (width < 0) {
    WriteRun(*w, digits, changed);
    WriteBlanks(*w, pad, changed);
  } else {
    WriteBlanks(*w, pad, changed);
    WriteRun(*w, digits, changed);
  }
  Refresh(*w, changed);
  PlaceCursor();
}

TextWindows::Geometry TextWindows::GeometryOf(WindowHandle window) const {
  const Window* w = Find(window);
  if (w == nullptr) return Geometry{0, 0, 0, 0, 0, 0};
  return Geometry{w->left, w->top, w->right, w->bottom, w->Width(), w->Height()};
}

Cell TextWindows::CellAt(WindowHandle window, int x, int y) const {
  const Window* w = Find(window);
  // The default Cell returned here equals a real blank in 0x07, so the result alone does not tell
  // a bad position from an empty cell.
  if (w == nullptr || x < 1 || y < 1 || x > w->Width() || y > w->Height()) return Cell{};
  return w->At(x, y);
}

bool TextWindows::IsShown(WindowHandle window) const {
  const Window* w = Find(window);
  return w != nullptr && w->shown;
}

// Can be one more than the interior width, unlike the column shown on the screen.
int TextWindows::CursorX() const { return current_ ? current_->cursorX : 0; }

int TextWindows::CursorY() const { return current_ ? current_->cursorY : 0; }

}  // namespace console
