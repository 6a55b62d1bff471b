#include "console/pure/renderer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/pure/cp437.h"

namespace console {

namespace {

constexpr int kCols = Screen::kCols;
constexpr int kRows = Screen::kRows;
static_assert(sizeof(Cell) == 2, "rows are compared as bytes");

// Frames with more changed rows than this are painted top to bottom without comparing orders.
constexpr int kMostRowsForOrders = 12;
// A frame that changes the cursor row and takes at most this many bytes with that row painted first goes out
// so: another order could save a few bytes of motion at most, and painting it costs more time than those
// bytes are worth (a typed character is some 33 bytes).
constexpr size_t kShortFrame = 40;
// Scroll operations tried per frame.
constexpr int kMostScrolls = 3;

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The length of CSI n F, the parameter left out when it is the default 1.
int CsiLength(int n) { return n == 1 ? 3 : 3 + Digits(n); }

void AppendNumber(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}

// PC colour numbers are BGR from bit 0, ANSI colour numbers RGB: swap bits 0 and 2.
int AnsiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc >> 2) & 1); }

bool Blinks(int attr) { return (attr & 0x80) != 0; }

bool SameCells(const Cell* a, const Cell* b) { return std::memcmp(a, b, sizeof(Cell) * kCols) == 0; }

// Four cells as one word, to compare them at once.
uint64_t FourCells(const Cell* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Which of the four cells of two unequal words (0 to 3) is the first, or the last, that differs.
int FirstDifferingCell(uint64_t a, uint64_t b) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(a ^ b) / 16;
  return std::countl_zero(a ^ b) / 16;
}

int LastDifferingCell(uint64_t a, uint64_t b) {
  if constexpr (std::endian::native == std::endian::little) return 3 - std::countl_zero(a ^ b) / 16;
  return 3 - std::countr_zero(a ^ b) / 16;
}

// A hash of a row's cells: rows with different hashes differ.
uint64_t RowHash(const Cell* row) {
  uint64_t h = 0;
  for (int col = 1; col <= kCols; col += 4) h = (std::rotl(h, 23) ^ FourCells(row + col - 1)) * 0x9e3779b97f4a7c15u;
  return h;
}

// The first column from `col` on where rows `a` and `b` differ; kCols + 1 where they do not.
int NextDifference(const Cell* a, const Cell* b, int col) {
  for (; col + 3 <= kCols; col += 4) {
    const uint64_t x = FourCells(a + col - 1);
    const uint64_t y = FourCells(b + col - 1);
    if (x != y) return col + FirstDifferingCell(x, y);
  }
  while (col <= kCols && a[col - 1] == b[col - 1]) ++col;
  return col;
}

// The last column where rows `a` and `b` differ; 0 where they do not.
int LastDifference(const Cell* a, const Cell* b) {
  static_assert(kCols % 4 == 0);
  for (int col = kCols - 3; col >= 1; col -= 4) {
    const uint64_t x = FourCells(a + col - 1);
    const uint64_t y = FourCells(b + col - 1);
    if (x != y) return col + LastDifferingCell(x, y);
  }
  return 0;
}

// The model's row `row` (from 1).
const Cell* RowOf(const Screen& screen, int row) { return screen.RowCells(row); }

// A horizontal move of the cursor within a row, for estimates: a relative move to the right.
int RightwardCost(int from, int to) { return to > from ? CsiLength(to - from) : 0; }

}  // namespace

void Renderer::SgrText::Add(int code) {
  if (size != 0) chars[size++] = ';';
  if (code >= 100) chars[size++] = static_cast<char>('0' + code / 100);
  if (code >= 10) chars[size++] = static_cast<char>('0' + code / 10 % 10);
  chars[size++] = static_cast<char>('0' + code % 10);
}

Renderer::SgrText Renderer::SgrParams(const Sgr& have, const Sgr& want) {
  SgrText changes;
  if (have.bold && !want.bold) changes.Add(22);
  if (have.blink && !want.blink) changes.Add(25);
  if (!have.bold && want.bold) changes.Add(1);
  if (!have.blink && want.blink) changes.Add(5);
  if (have.fg != want.fg) changes.Add(want.fg);
  if (have.bg != want.bg) changes.Add(want.bg);
  // From the defaults every part is set again; that is shorter when bold and blink both go.
  SgrText fresh;
  fresh.Add(0);
  if (want.bold) fresh.Add(1);
  if (want.blink) fresh.Add(5);
  fresh.Add(want.fg);
  fresh.Add(want.bg);
  return fresh.size < changes.size ? fresh : changes;
}

size_t Renderer::SgrLength(const Sgr& have, const Sgr& want) {
  return have == want ? 0 : 3 + SgrParams(have, want).size;
}

// ---------------------------------------------------------------------------------------------------------
// The painter: appends the bytes of terminal operations and keeps track of what they do to the terminal.

class Renderer::Painter {
 public:
  using State = PaintState;

  Painter(const Renderer& renderer, std::string& out, State& state)
      : r_(renderer), out_(out), s_(state), t_(state.term) {}

  void SetPen(uint8_t attr);
  void MoveTo(int row, int col);
  // Whether `have` is known to be what the terminal shows of a row (not after a clear of the screen).
  enum class HaveCells : uint8_t { Unknown, Known };
  // Repaints one row of the terminal, showing `have`, to show `want`, with `shift` if it pays; `have` then
  // equals `want`.
  void PaintRow(int row, const Cell* want, Cell* have, HaveCells haveCells, const RowShift& shift);
  // Moves rows top..bottom of the terminal by `by` rows (down when positive) inside a scroll region; the
  // rows left empty are blanks in the pen's colours, those pushed out are lost. `rows` is the terminal's
  // height.
  void ScrollRegion(int top, int bottom, int by, int rows, uint8_t blankAttr);

  void ArmSave(int row, int col) { s_.save = Save{true, false, row, col, Term{}}; }
  // Saves the cursor (DECSC) if it stands where it is to be saved and was not saved yet; called before
  // anything that moves it.
  void SaveIfThere();
  void Restore() {
    if (!s_.save.done) return;
    out_ += "\x1b" "8";
    t_ = s_.save.term;
  }

 private:
  enum class Vertical : uint8_t { Stay, LineFeeds, Up, Down, Absolute };
  enum class Horizontal : uint8_t { Stay, Right, Left, Backspaces, Absolute, Return, ReturnRight };
  struct Motion {
    int cost = 0;
    bool cup = false;
    Vertical v = Vertical::Stay;
    Horizontal h = Horizontal::Stay;
  };

  Motion BestMotion(int row, int col) const;
  void AppendSgr(const Sgr& want);
  void Put(int row, int col, const Cell& cell);
  void Reach(int row, int col, const Cell* want);
  // The pen for operations that leave blanks behind: known, and without blink.
  void ErasePen(uint8_t preferred);
  // The terminal's default colours (SGR 0), for operations whose blanks are written afterwards.
  void DefaultPen();
  void PaintCells(int row, const Cell* want, Cell* have, HaveCells haveCells);
  // Inserts (by > 0) or deletes (by < 0) characters at `col`, as ICH and DCH do.
  void ShiftCells(int row, int col, int by, const Cell* want, Cell* have);

  const Renderer& r_;
  std::string& out_;
  State& s_;
  Term& t_;
};

void Renderer::Painter::SaveIfThere() {
  Save& save = s_.save;
  if (!save.armed || save.done || t_.row != save.row || t_.col != save.col) return;
  out_ += "\x1b" "7";
  save.done = true;
  save.term = t_;
}

void Renderer::Painter::AppendSgr(const Sgr& want) {
  const SgrText params = SgrParams(t_.sgr, want);
  out_ += "\x1b[";
  out_.append(params.chars.data(), params.size);
  out_ += 'm';
}

void Renderer::Painter::SetPen(uint8_t attr) {
  if (t_.penAttr == attr) return;
  const Sgr want = r_.SgrFor(attr);
  if (!(want == t_.sgr)) AppendSgr(want);
  t_.sgr = want;
  t_.penAttr = attr;
}

Renderer::Painter::Motion Renderer::Painter::BestMotion(int row, int col) const {
  Motion best;
  if (t_.row == row && t_.col == col) return best;
  best.cup = true;
  best.cost = 3 + (row == 1 && col == 1 ? 0 : Digits(row) + (col == 1 ? 0 : 1 + Digits(col)));

  struct Option {
    int cost;
    Vertical v;
  };
  Option vertical[3];
  int verticals = 0;
  if (t_.row == row) {
    vertical[verticals++] = {0, Vertical::Stay};
  } else {
    if (t_.row != 0) {
      const int d = row - t_.row;
      // A line feed is only ever sent above the bottom row, where it cannot scroll.
      if (d > 0 && d <= 3) vertical[verticals++] = {d, Vertical::LineFeeds};
      if (d > 3) vertical[verticals++] = {CsiLength(d), Vertical::Down};
      if (d < 0) vertical[verticals++] = {CsiLength(-d), Vertical::Up};
    }
    vertical[verticals++] = {3 + (row == 1 ? 0 : Digits(row)), Vertical::Absolute};
  }

  struct HOption {
    int cost;
    Horizontal h;
  };
  HOption horizontal[4];
  int horizontals = 0;
  if (t_.col == col) {
    horizontal[horizontals++] = {0, Horizontal::Stay};
  } else {
    if (t_.col != 0) {
      const int d = col - t_.col;
      if (d > 0) horizontal[horizontals++] = {CsiLength(d), Horizontal::Right};
      if (d < 0 && d >= -3) horizontal[horizontals++] = {-d, Horizontal::Backspaces};
      if (d < -3) horizontal[horizontals++] = {CsiLength(-d), Horizontal::Left};
    }
    if (col == 1) {
      horizontal[horizontals++] = {1, Horizontal::Return};
    } else {
      horizontal[horizontals++] = {1 + CsiLength(col - 1), Horizontal::ReturnRight};
    }
    horizontal[horizontals++] = {3 + (col == 1 ? 0 : Digits(col)), Horizontal::Absolute};
  }
  for (int i = 0; i < verticals; ++i) {
    for (int j = 0; j < horizontals; ++j) {
      const int cost = vertical[i].cost + horizontal[j].cost;
      if (cost < best.cost) best = Motion{cost, false, vertical[i].v, horizontal[j].h};
    }
  }
  return best;
}

void Renderer::Painter::MoveTo(int row, int col) {
  const Motion m = BestMotion(row, col);
  if (m.cost == 0) return;
  SaveIfThere();
  if (m.cup) {
    out_ += "\x1b[";
    if (row != 1 || col != 1) AppendNumber(out_, row);
    if (col != 1) {
      out_ += ';';
      AppendNumber(out_, col);
    }
    out_ += 'H';
  } else {
    switch (m.v) {
      case Vertical::Stay:
        break;
      case Vertical::LineFeeds:
        out_.append(static_cast<size_t>(row - t_.row), '\n');
        break;
      case Vertical::Down:
        AppendCsi(out_, row - t_.row, 'B');
        break;
      case Vertical::Up:
        AppendCsi(out_, t_.row - row, 'A');
        break;
      case Vertical::Absolute:
        AppendCsi(out_, row, 'd');
        break;
    }
    switch (m.h) {
      case Horizontal::Stay:
        break;
      case Horizontal::Right:
        AppendCsi(out_, col - t_.col, 'C');
        break;
      case Horizontal::Left:
        AppendCsi(out_, t_.col - col, 'D');
        break;
      case Horizontal::Backspaces:
        out_.append(static_cast<size_t>(t_.col - col), '\b');
        break;
      case Horizontal::Absolute:
        AppendCsi(out_, col, 'G');
        break;
      case Horizontal::Return:
        out_ += '\r';
        break;
      case Horizontal::ReturnRight:
        out_ += '\r';
        AppendCsi(out_, col - 1, 'C');
        break;
    }
  }
  t_.row = row;
  t_.col = col;
}

void Renderer::Painter::Put(int row, int col, const Cell& cell) {
  SaveIfThere();
  SetPen(cell.attr);
  const Glyph& g = r_.glyphs_[cell.ch];
  out_.append(g.bytes.data(), g.length);
  // With autowrap off the cursor stays on the last column after writing it; where exactly differs between
  // terminals, so only absolute moves and a carriage return follow.
  t_.row = row;
  t_.col = col < kCols ? col + 1 : 0;
}

// Brings the cursor to (row, col), where the cells between the cursor and `col` already show `want`: by a
// motion, or by writing those cells again when they are in the pen's colours and that is no longer.
void Renderer::Painter::Reach(int row, int col, const Cell* want) {
  if (t_.row == row && t_.col == col) return;
  if (t_.row == row && t_.col != 0 && t_.col < col && col - t_.col <= 8) {
    int bytes = 0;
    bool samePen = true;
    for (int c = t_.col; c < col && samePen; ++c) {
      samePen = want[c - 1].attr == t_.penAttr;
      bytes += r_.glyphs_[want[c - 1].ch].length;
    }
    if (samePen && bytes <= BestMotion(row, col).cost) {
      SaveIfThere();
      for (int c = t_.col; c < col; ++c) {
        const Glyph& g = r_.glyphs_[want[c - 1].ch];
        out_.append(g.bytes.data(), g.length);
      }
      t_.col = col;
      return;
    }
  }
  MoveTo(row, col);
}

void Renderer::Painter::ErasePen(uint8_t preferred) {
  if (!Blinks(preferred)) {
    SetPen(preferred);
  } else if (t_.penAttr < 0 || Blinks(t_.penAttr)) {
    SetPen(static_cast<uint8_t>(preferred & 0x7f));
  }
}

void Renderer::Painter::DefaultPen() {
  if (t_.penAttr < 0) return;
  out_ += "\x1b[m";
  t_.sgr = Sgr{};
  t_.penAttr = -1;
}

void Renderer::Painter::PaintCells(int row, const Cell* want, Cell* have, HaveCells haveCells) {
  const bool known = haveCells == HaveCells::Known;
  auto differs = [&](int c) { return !known || !(want[c - 1] == have[c - 1]); };
  for (int col = known ? NextDifference(want, have, 1) : 1; col <= kCols;
       col = known ? NextDifference(want, have, col) : col) {
    const Cell& w = want[col - 1];
    // A run of blanks in colours without blink may be erased in the pen of those blanks.
    if (w.ch == ' ' && !Blinks(w.attr) && r_.erasesInPen_) {
      int end = col;
      while (end < kCols && want[end] == w) ++end;
      int last = col;
      for (int c = col; c <= end; ++c)
        if (differs(c)) last = c;
      const int writeCost = last - col + 1;
      const bool tail = end == kCols && r_.linesInPen_;
      int eraseCost = 3;
      if (!tail) {
        // ECH leaves the cursor at the start of the run, further from what follows.
        eraseCost = CsiLength(end - col + 1);
        int next = end + 1;
        while (next <= kCols && !differs(next)) ++next;
        if (next <= kCols) eraseCost += RightwardCost(col, next) - RightwardCost(last + 1, next);
      }
      if (eraseCost < writeCost) {
        Reach(row, col, want);
        SetPen(w.attr);
        if (tail) {
          out_ += "\x1b[K";
        } else {
          AppendCsi(out_, end - col + 1, 'X');
        }
        std::fill(have + col - 1, have + end, w);
        col = end + 1;
        continue;
      }
    }
    Reach(row, col, want);
    Put(row, col, w);
    have[col - 1] = w;
    ++col;
  }
}

void Renderer::Painter::ShiftCells(int row, int col, int by, const Cell* want, Cell* have) {
  const bool inPen = r_.linesInPen_;
  if (inPen) {
    ErasePen(want[col - 1].attr);
  } else {
    DefaultPen();
  }
  MoveTo(row, col);
  const int n = std::abs(by);
  // The cells left blank: from `col` for an insertion, at the end of the row for a deletion (on a wider
  // terminal they come from beyond the model, where everything is the default blank).
  const int blankFrom = by > 0 ? col : kCols - n + 1;
  if (by > 0) {
    AppendCsi(out_, n, '@');
    std::memmove(have + col - 1 + n, have + col - 1, sizeof(Cell) * static_cast<size_t>(kCols - (col - 1) - n));
  } else {
    AppendCsi(out_, n, 'P');
    std::memmove(have + col - 1, have + col - 1 + n, sizeof(Cell) * static_cast<size_t>(kCols - (col - 1) - n));
  }
  for (int c = blankFrom; c < blankFrom + n; ++c) {
    // A blank in the default colours equals no cell of the model: it is taken as anything but the cell
    // wanted there, so that it is written.
    const Cell& w = want[c - 1];
    have[c - 1] = inPen ? Cell{' ', static_cast<uint8_t>(t_.penAttr)} : Cell{static_cast<uint8_t>(w.ch ^ 1), w.attr};
  }
}

void Renderer::Painter::PaintRow(int row, const Cell* want, Cell* have, HaveCells haveCells, const RowShift& shift) {
  if (haveCells == HaveCells::Unknown || shift.by == 0) {
    PaintCells(row, want, have, haveCells);
    return;
  }
  if (shift.sure) {
    ShiftCells(row, shift.col, shift.by, want, have);
    PaintCells(row, want, have, HaveCells::Known);
    return;
  }
  // Both ways, and the shorter one goes out.
  std::string& plainOut = r_.plainRow_;
  std::string& shiftOut = r_.shiftRow_;
  plainOut.clear();
  shiftOut.clear();
  State plainState = s_;
  Row plainHave;
  std::copy(have, have + kCols, plainHave.begin());
  Painter(r_, plainOut, plainState).PaintCells(row, want, plainHave.data(), HaveCells::Known);

  State shiftState = s_;
  Painter shifted(r_, shiftOut, shiftState);
  shifted.ShiftCells(row, shift.col, shift.by, want, have);
  shifted.PaintCells(row, want, have, HaveCells::Known);

  const bool shiftWins = shiftOut.size() < plainOut.size();
  out_ += shiftWins ? shiftOut : plainOut;
  s_ = shiftWins ? shiftState : plainState;
}

void Renderer::Painter::ScrollRegion(int top, int bottom, int by, int rows, uint8_t blankAttr) {
  if (r_.linesInPen_) {
    ErasePen(blankAttr);
  } else {
    DefaultPen();
  }
  const int n = std::abs(by);
  const bool down = by > 0;
  // Inside a region set with DECSTBM (which homes the cursor, as its reset does): IL or DL at its top row,
  // or line feeds at its bottom row (reverse index at its top row). IL and DL alone reach to the bottom of
  // the terminal.
  const int region = 4 + Digits(top) + Digits(bottom) + 3;
  State home = s_;
  home.term.row = home.term.col = 1;
  Painter fromHome(r_, out_, home);
  const int toTop = fromHome.BestMotion(top, 1).cost;
  const int toBottom = fromHome.BestMotion(bottom, 1).cost;
  const int lines = CsiLength(n);
  const int feeds = down ? 2 * n : n;
  const int inRegionLines = region + toTop + lines;
  const int inRegionFeeds = region + (down ? toTop : toBottom) + feeds;
  int bare = -1;
  if (bottom == rows) bare = BestMotion(top, t_.col != 0 ? t_.col : 1).cost + lines;

  if (bare >= 0 && bare <= inRegionLines && bare <= inRegionFeeds) {
    MoveTo(top, t_.col != 0 ? t_.col : 1);
    AppendCsi(out_, n, down ? 'L' : 'M');
    t_.col = 0;  // some terminals also return the cursor to the first column
    return;
  }
  out_ += "\x1b[";
  AppendNumber(out_, top);
  out_ += ';';
  AppendNumber(out_, bottom);
  out_ += 'r';
  t_.row = t_.col = 1;
  if (inRegionLines < inRegionFeeds) {
    MoveTo(top, 1);
    AppendCsi(out_, n, down ? 'L' : 'M');
  } else if (down) {
    MoveTo(top, 1);
    for (int i = 0; i < n; ++i) out_ += "\x1bM";
  } else {
    MoveTo(bottom, 1);
    out_.append(static_cast<size_t>(n), '\n');
  }
  out_ += "\x1b[r";
  t_.row = t_.col = 1;
}

// ---------------------------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer(RenderOptions options) : options_(options) {
  SetBlanking();
  for (int ch = 0; ch < 256; ++ch) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(ch));
    // Never a control character: those would move the terminal's cursor.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) cp = U' ';
    std::string bytes;
    AppendUtf8(bytes, cp);
    Glyph& g = glyphs_[static_cast<size_t>(ch)];
    g.length = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), g.bytes.begin());
  }
}

void Renderer::Invalidate() { valid_ = false; }

void Renderer::SetTerminalRows(int rows) {
  if (rows != rows_) {
    rows_ = rows;
    valid_ = false;
  }
}

void Renderer::SetTerminalColumns(int cols) {
  if (cols != cols_) {
    cols_ = cols;
    valid_ = false;
    SetBlanking();
  }
}

void Renderer::SetBlanking() {
  erasesInPen_ = options_.backColourErase;
  linesInPen_ = options_.backColourErase && cols_ == kCols;
  insertsChars_ = cols_ == kCols;
}

Renderer::Sgr Renderer::SgrFor(uint8_t attr) const {
  const int fg = attr & 15;
  Sgr s;
  if (options_.eightColours) {
    s.fg = 30 + AnsiColour(fg & 7);
    s.bold = (fg & 8) != 0;
  } else {
    s.fg = ((fg & 8) ? 90 : 30) + AnsiColour(fg & 7);
  }
  s.bg = 40 + AnsiColour((attr >> 4) & 7);
  s.blink = Blinks(attr);
  return s;
}

namespace {

// For choosing a scroll: roughly what repainting `want` over `have` costs, in bytes.
int RepaintEstimate(const Cell* want, const Cell* have, bool known) {
  int cost = 6;
  for (int c = 0; c < kCols; ++c) cost += !known || !(want[c] == have[c]);
  return cost;
}

// Roughly what painting `want` over a row of blanks costs.
int BlankRowEstimate(const Cell* want) {
  int cost = 6;
  for (int c = 0; c < kCols; ++c) cost += want[c].ch != ' ';
  return cost;
}

}  // namespace

Renderer::RowShift Renderer::FindRowShift(const Cell* want, const Cell* have) {
  const int first = NextDifference(want, have, 1);
  if (first > kCols) return {};
  const int last = LastDifference(want, have);
  if (last - first < 4) return {};
  // From where the cell at `first` went (insertion) or came from (deletion); beyond a few columns only where
  // four cells in a row agree. The shift that brings the most changed cells into place wins; blanks do not
  // count, as runs of them are erased in a few bytes anyway.
  auto Saved = [](const Cell& wanted, const Cell& moved, const Cell& there) {
    return wanted.ch != ' ' && wanted == moved && !(wanted == there);
  };
  auto agree = [&](int wantAt, int haveAt) {
    const int n = std::min({4, kCols + 1 - wantAt, kCols + 1 - haveAt});
    return std::equal(want + wantAt - 1, want + wantAt - 1 + n, have + haveAt - 1);
  };
  RowShift best;
  int bestScore = 3;
  for (int k = 1; k <= last - first; ++k) {
    if (k <= 3 ? want[first - 1 + k] == have[first - 1] : agree(first + k, first)) {
      int score = 0;
      for (int c = first + k; c <= last; ++c) score += Saved(want[c - 1], have[c - 1 - k], have[c - 1]);
      if (score > bestScore) bestScore = score, best = RowShift{first, k, false};
    }
    if (k <= 3 ? want[first - 1] == have[first - 1 + k] : agree(first, first + k)) {
      int score = 0;
      for (int c = first; c + k <= kCols && c <= last; ++c) score += Saved(want[c - 1], have[c - 1 + k], have[c - 1]);
      if (score > bestScore) bestScore = score, best = RowShift{first, -k, false};
    }
  }
  if (best.by == 0) return best;
  // The cells beyond the changes that the shift puts out of place, to be written again.
  int spoilt = 0;
  for (int c = last + 1; c <= kCols; ++c) {
    const int from = c - best.by;
    const bool kept = from >= 1 && from <= kCols && want[c - 1] == have[from - 1];
    spoilt += !kept && !(from > kCols && want[c - 1].ch == ' ');
  }
  // A shift costs at most some 16 bytes beyond the cells it spoils; each cell it brings into place saves one.
  best.sure = bestScore > spoilt + 16;
  return best;
}

bool Renderer::ShownAs(const Screen& next, const RowHashes& nextHash, int r, int s) const {
  return known_[s - 1] && nextHash[r - 1] == shownHash_[s - 1] && SameCells(RowOf(next, r), shown_[s - 1].data());
}

bool Renderer::FindScroll(const Screen& next, const RowHashes& nextHash, const RowFlags& dirty, int rows,
                          Scroll& found) const {
  // The shifts that bring some shown row to a changed row.
  int shifts[2 * kRows];
  int shiftCount = 0;
  for (int r = 1; r <= rows; ++r) {
    if (!dirty[r - 1]) continue;
    for (int s = 1; s <= rows; ++s) {
      if (s == r || !ShownAs(next, nextHash, r, s)) continue;
      const int k = r - s;
      if (std::find(shifts, shifts + shiftCount, k) == shifts + shiftCount) shifts[shiftCount++] = k;
    }
  }
  int bestGain = 0;
  for (int i = 0; i < shiftCount; ++i) {
    const int k = shifts[i];
    const int from = std::max(1, 1 + k);
    const int to = std::min(rows, rows + k);
    for (int a = from; a <= to;) {
      auto matches = [&](int r) { return ShownAs(next, nextHash, r, r - k); };
      if (!matches(a)) {
        ++a;
        continue;
      }
      int b = a;
      while (b < to && matches(b + 1)) ++b;
      // Rows a..b come from a-k..b-k; the region spans them and the rows left empty.
      const int top = k > 0 ? a - k : a;
      const int bottom = k > 0 ? b : b - k;
      int gain = -16;
      for (int r = a; r <= b; ++r)
        if (dirty[r - 1]) gain += RepaintEstimate(RowOf(next, r), shown_[r - 1].data(), known_[r - 1]);
      const int emptyFrom = k > 0 ? top : b + 1;
      if (!linesInPen_) gain -= 11;  // the default pen, and the pen of the rows again
      for (int r = emptyFrom; r < emptyFrom + std::abs(k); ++r) {
        // Rows left blank in the default colours are written whole.
        gain -= linesInPen_ ? BlankRowEstimate(RowOf(next, r)) : 6 + kCols;
        if (dirty[r - 1]) gain += RepaintEstimate(RowOf(next, r), shown_[r - 1].data(), known_[r - 1]);
      }
      if (gain > bestGain && bottom > top) {
        bestGain = gain;
        found = Scroll{top, bottom, k};
      }
      a = b + 1;
    }
  }
  return bestGain > 0;
}

void Renderer::ApplyScroll(const Scroll& scroll, const Screen& next, PaintState& state, std::string& out) {
  const int n = std::abs(scroll.by);
  const int emptyFrom = scroll.by > 0 ? scroll.top : scroll.bottom - n + 1;
  Painter(*this, out, state).ScrollRegion(scroll.top, scroll.bottom, scroll.by, rows_, RowOf(next, emptyFrom)[0].attr);
  // Blanks in the default colours show no row of the model: such rows are painted whole.
  const bool inPen = state.term.penAttr >= 0;
  const Cell blank{' ', static_cast<uint8_t>(state.term.penAttr)};
  if (scroll.by > 0) {
    for (int r = scroll.bottom; r >= scroll.top + n; --r) {
      shown_[r - 1] = shown_[r - 1 - n];
      known_[r - 1] = known_[r - 1 - n];
      shownHash_[r - 1] = shownHash_[r - 1 - n];
    }
  } else {
    for (int r = scroll.top; r <= scroll.bottom - n; ++r) {
      shown_[r - 1] = shown_[r - 1 + n];
      known_[r - 1] = known_[r - 1 + n];
      shownHash_[r - 1] = shownHash_[r - 1 + n];
    }
  }
  for (int r = emptyFrom; r < emptyFrom + n; ++r) {
    known_[r - 1] = inPen;
    if (!inPen) continue;
    shown_[r - 1].fill(blank);
    shownHash_[r - 1] = RowHash(shown_[r - 1].data());
  }
}

void Renderer::PaintRows(Order order, const Screen& next, const RowFlags& dirty, const RowShifts& shifts, int rows,
                         PaintState& state, std::string& out) const {
  Painter p(*this, out, state);
  const bool cursorOn = CursorOn(next, rows);
  const int cursorRow = cursorOn ? next.cursorRow : 0;
  auto paint = [&](int r) {
    if (r < 1 || !dirty[r - 1]) return;
    Row have = shown_[r - 1];
    const Painter::HaveCells haveCells = known_[r - 1] ? Painter::HaveCells::Known : Painter::HaveCells::Unknown;
    p.PaintRow(r, RowOf(next, r), have.data(), haveCells, shifts[r - 1]);
  };
  switch (order) {
    case Order::TopDown:
      for (int r = 1; r <= rows; ++r) paint(r);
      break;
    case Order::CursorRowLast:
      for (int r = 1; r <= rows; ++r)
        if (r != cursorRow) paint(r);
      paint(cursorRow);
      break;
    case Order::CursorRowFirst:
      // The cursor is saved the first time it stands where it is to end, and restored at the end, with the
      // pen it had there.
      p.ArmSave(next.cursorRow, next.cursorCol);
      paint(cursorRow);
      if (!state.save.done) {
        p.MoveTo(next.cursorRow, next.cursorCol);
        p.SaveIfThere();
      }
      for (int r = 1; r <= rows; ++r)
        if (r != cursorRow) paint(r);
      p.Restore();
      state.save = Save{};
      break;
  }
  if (cursorOn) p.MoveTo(next.cursorRow, next.cursorCol);
}

bool Renderer::CursorOn(const Screen& next, int rows) {
  return next.cursorVisible && next.cursorRow >= 1 && next.cursorRow <= rows && next.cursorCol >= 1 &&
         next.cursorCol <= Screen::kCols;
}

const std::string& Renderer::Frame(const Screen& next) {
  std::string& out = out_;
  out.clear();
  const bool full = !valid_;
  if (full) {
    // Default colours for the clear, autowrap off so that the last column can be written safely, no scroll
    // region (another program may have left one).
    out += "\x1b[0m\x1b[?7l\x1b[r\x1b[2J";
    term_ = Term{};
    known_.fill(false);
  }
  const int rows = std::clamp(rows_, 1, kRows);
  // A row that the terminal shows and the model has not marked is as shown: only marked rows are compared.
  const uint32_t marked = next.ChangedRows();
  // A row that is not dirty shows what the model holds, and keeps its hash. A marked row whose hash differs
  // from the shown one's has changed; only equal hashes need the cells compared.
  RowFlags dirty{};
  RowHashes nextHash = shownHash_;
  int dirtyCount = 0;
  compared_ = 0;
  for (int r = 1; r <= rows; ++r) {
    if (!known_[r - 1]) {
      dirty[r - 1] = true;
      nextHash[r - 1] = RowHash(RowOf(next, r));
    } else if (marked & Screen::RowBit(r)) {
      compared_ |= Screen::RowBit(r);
      nextHash[r - 1] = RowHash(RowOf(next, r));
      dirty[r - 1] = nextHash[r - 1] != shownHash_[r - 1] || !SameCells(RowOf(next, r), shown_[r - 1].data());
    }
    dirtyCount += dirty[r - 1];
  }

  PaintState state{term_, {}};
  if (!full && dirtyCount > 1) {
    Scroll scroll;
    for (int i = 0; i < kMostScrolls && FindScroll(next, nextHash, dirty, rows, scroll); ++i) {
      ApplyScroll(scroll, next, state, out);
      for (int r = scroll.top; r <= scroll.bottom; ++r) dirty[r - 1] = !ShownAs(next, nextHash, r, r);
    }
    dirtyCount = static_cast<int>(std::count(dirty.begin(), dirty.end(), true));
  }

  RowShifts shifts{};
  for (int r = 1; r <= rows; ++r)
    if (dirty[r - 1] && known_[r - 1]) {
      RowShift& shift = shifts[r - 1];
      shift = FindRowShift(RowOf(next, r), shown_[r - 1].data());
      if (shift.by > 0 && !insertsChars_) shift = RowShift{};
      // With the default pen the blanks are written again: whether that pays is found by painting both ways.
      if (!linesInPen_) shift.sure = false;
    }

  // The rows in more than one order when that may pay; the shortest goes out.
  const bool cursorOn = CursorOn(next, rows);
  const bool cursorRowDirty = cursorOn && dirty[next.cursorRow - 1];
  Order orders[3] = {Order::TopDown};
  int orderCount = 1;
  if (!full && cursorOn && dirtyCount <= kMostRowsForOrders) {
    // When the cursor row has changed, painting it first is tried before the others; a short frame painted
    // so goes out as it is.
    if (dirtyCount > (cursorRowDirty ? 1 : 0)) {
      orders[orderCount++] = Order::CursorRowFirst;
      if (cursorRowDirty) std::swap(orders[0], orders[1]);
    }
    // Painting the cursor row last differs from top down only when a changed row lies below it.
    const auto end = dirty.begin() + rows;
    const bool changeBelow = std::find(dirty.begin() + next.cursorRow, end, true) != end;
    if (cursorRowDirty && changeBelow) orders[orderCount++] = Order::CursorRowLast;
  }
  if (orderCount == 1) {
    PaintRows(orders[0], next, dirty, shifts, rows, state, out);
  } else {
    // The pen left behind counts too: the next frame most likely writes at the cursor, in that cell's colours.
    const Sgr likelyNext = SgrFor(next.At(next.cursorRow, next.cursorCol).attr);
    int best = 0;
    PaintState bestState;
    size_t bestCost = 0;
    for (int i = 0; i < orderCount; ++i) {
      std::string& candidate = candidates_[static_cast<size_t>(i)];
      candidate.clear();
      PaintState candidateState = state;
      PaintRows(orders[i], next, dirty, shifts, rows, candidateState, candidate);
      const size_t cost = candidate.size() + SgrLength(candidateState.term.sgr, likelyNext);
      if (i == 0 || cost < bestCost) {
        best = i;
        bestState = candidateState;
        bestCost = cost;
      }
      if (i == 0 && orders[0] == Order::CursorRowFirst && cost <= kShortFrame) break;
    }
    out += candidates_[static_cast<size_t>(best)];
    state = bestState;
  }
  term_ = state.term;

  PlaceCursor(out, next, cursorOn);
  // The terminal now shows `next`: the rows that were painted are taken over, the others were equal already.
  for (int r = 1; r <= kRows; ++r) {
    if (r > rows) {
      known_[r - 1] = false;
    } else if (dirty[r - 1]) {
      std::copy(RowOf(next, r), RowOf(next, r) + kCols, shown_[r - 1].begin());
      known_[r - 1] = true;
      shownHash_[r - 1] = nextHash[r - 1];
    }
  }
  shape_ = next.cursorShape;
  valid_ = true;
  return out;
}

void Renderer::PlaceCursor(std::string& out, const Screen& next, bool cursorOn) {
  if (!valid_ || next.cursorShape != shape_) {
    const bool block = next.cursorShape == CursorShape::Block;
    if (options_.linuxConsole) {
      out += block ? "\x1b[?6c" : "\x1b[?2c";
    } else {
      out += block ? "\x1b[2 q" : "\x1b[4 q";
    }
  }
  if (cursorOn) {
    if (!valid_ || !cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
  } else {
    if (!valid_ || cursorShown_) out += "\x1b[?25l";
    cursorShown_ = false;
  }
}

}  // namespace console
