// The diffing ANSI renderer: turns screen models into the bytes that make a terminal show them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/pure/screen.h"

namespace console {

struct RenderOptions {
  bool eightColours = false;     // bright foregrounds as bold (TERM=linux and other 8-colour terminals)
  bool linuxConsole = false;     // cursor shape by the Linux VT's CSI ? n c instead of DECSCUSR
  bool backColourErase = true;   // cells the terminal blanks take the pen's background (terminfo bce)
};

// Only what differs from what the terminal shows is written, with the terminal's own editing operations
// where they say the same in fewer bytes: lines moved up or down inside a scroll region (DECSTBM with IL,
// DL, LF or RI), characters inserted or deleted inside a row (ICH, DCH), blank runs and tails erased (ECH,
// EL, only with the pen of the blanks and never with blink), the cheapest cursor motion, SGR changes of only
// the parts that change, and the cursor saved and restored (DECSC, DECRC) around a detour. Every sequence is
// one the Linux VT, xterm and tmux all know. Afterwards the terminal shows exactly the model. Pure; the
// terminal backend writes its result at once.
//
// Every attribute of the model has explicit colours, so a cell blanked in the terminal's default colours
// never shows a cell of the model. A terminal without back-colour erase blanks cells so whatever the pen:
// there runs of blanks are written, and lines and characters are moved with the default pen, the cells left
// blank then written. The same holds on a terminal wider than the model for the operations whose blanks
// reach its right edge (EL, DCH, scrolls), and ICH is not used there (it would push cells past column 80):
// everything right of the model stays the terminal's default blank.
class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});
  // The bytes that make the terminal show `next`; afterwards the renderer takes `next` as shown. Rows of
  // `next` that the screen has not marked (Screen::ChangedRows) are taken to be as in the previous frame:
  // whoever clears the marks must have shown the screen through this renderer first. The bytes stay valid
  // until the next call.
  const std::string& Frame(const Screen& next);
  // The rows (bit r - 1 for row r) that the last frame compared with what the terminal showed.
  uint32_t ComparedRows() const { return compared_; }
  // The next frame repaints everything (after a resize, a shell, or at the start).
  void Invalidate();
  // The terminal's height: model rows beyond it are not drawn. A change repaints everything.
  void SetTerminalRows(int rows);
  // The terminal's width (at least the model's). A change repaints everything.
  void SetTerminalColumns(int cols);

 private:
  using Row = std::array<Cell, Screen::kCols>;
  // The SGR state of the terminal: the codes in effect (-1 is the terminal's default colour).
  struct Sgr {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool operator==(const Sgr&) const = default;
  };
  // What the renderer knows of the terminal: its pen and its cursor.
  struct Term {
    Sgr sgr;
    int penAttr = -1;  // the attribute whose colours the pen has; -1 while it has the terminal's defaults
    int row = 0;       // 0: not known
    int col = 0;       // 0: not known (after the last column was written)
  };
  // The UTF-8 bytes of each CP437 glyph; control characters show as blanks.
  struct Glyph {
    std::array<char, 4> bytes;
    uint8_t length;
  };
  // Where the cursor is to be saved (DECSC) the first time it stands there, and what was saved.
  struct Save {
    bool armed = false;
    bool done = false;
    int row = 0;
    int col = 0;
    Term term;
  };
  struct PaintState {
    Term term;
    Save save;
  };
  // Rows top..bottom of the terminal move by `by` rows (down when positive).
  struct Scroll {
    int top = 0;
    int bottom = 0;
    int by = 0;
  };
  // Characters inserted into (by > 0) or deleted from (by < 0) a shown row at `col` (ICH, DCH) that bring
  // changed cells into place; `sure` when that is shorter than repainting without it whatever the pen and
  // the cursor.
  struct RowShift {
    int col = 0;
    int by = 0;
    bool sure = false;
  };
  // The orders in which the changed rows of a frame may be painted.
  enum class Order : uint8_t { TopDown, CursorRowFirst, CursorRowLast };
  using Rows = std::array<Row, Screen::kRows>;
  using RowFlags = std::array<bool, Screen::kRows>;
  using RowShifts = std::array<RowShift, Screen::kRows>;
  // A hash of each row's cells, so that rows are compared with one another only when they may be equal.
  using RowHashes = std::array<uint64_t, Screen::kRows>;
  class Painter;

  Sgr SgrFor(uint8_t attr) const;
  // Parameters of an SGR, such as "22;1;97" (at most six codes of up to three digits).
  struct SgrText {
    std::array<char, 24> chars;
    uint8_t size = 0;
    void Add(int code);
  };
  // The parameters of the SGR that changes `have` into `want`, and the length of the whole sequence.
  static SgrText SgrParams(const Sgr& have, const Sgr& want);
  static size_t SgrLength(const Sgr& have, const Sgr& want);
  // The scroll of shown rows that saves the most repainting of `next`, if any saves something; `nextHash`
  // holds the hashes of next's rows.
  bool FindScroll(const Screen& next, const RowHashes& nextHash, const RowFlags& dirty, int rows,
                  Scroll& found) const;
  // Whether next's row `r` equals shown row `s`.
  bool ShownAs(const Screen& next, const RowHashes& nextHash, int r, int s) const;
  void ApplyScroll(const Scroll& scroll, const Screen& next, PaintState& state, std::string& out);
  static RowShift FindRowShift(const Cell* want, const Cell* have);
  // Paints the dirty rows in `order` and places the cursor when it is shown.
  void PaintRows(Order order, const Screen& next, const RowFlags& dirty, const RowShifts& shifts, int rows,
                 PaintState& state, std::string& out) const;
  void PlaceCursor(std::string& out, const Screen& next, bool cursorOn);
  static bool CursorOn(const Screen& next, int rows);

  // What the terminal's blanking operations may be used for, from the options and the terminal's width.
  void SetBlanking();

  RenderOptions options_;
  int cols_ = Screen::kCols;
  bool erasesInPen_ = true;   // ECH blanks in the pen's colours
  bool linesInPen_ = true;    // so do EL, DCH, ICH and scrolls, whose blanks reach the terminal's right edge
  bool insertsChars_ = true;  // ICH loses only what it pushes past the model's last column
  std::array<Glyph, 256> glyphs_{};
  Rows shown_{};
  RowFlags known_{};  // the row shows shown_ (false after a clear of the screen)
  RowHashes shownHash_{};  // the hash of each known row of shown_
  CursorShape shape_ = CursorShape::Block;
  bool valid_ = false;
  int rows_ = Screen::kRows;
  Term term_;
  bool cursorShown_ = false;
  uint32_t compared_ = 0;
  // Kept for their capacity, so that a frame allocates nothing once they have grown: the frame's bytes, the
  // orders tried, and a row painted both ways.
  std::string out_;
  std::array<std::string, 3> candidates_;
  mutable std::string plainRow_;
  mutable std::string shiftRow_;
};

}  // namespace console
