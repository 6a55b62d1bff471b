// A terminal emulated by libvterm, for tests that replay the renderer's bytes: it shows what a real
// terminal would, and tells where that differs from a screen model. libvterm is written independently of the
// renderer, so the two cannot share one misunderstanding of what a sequence does.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/pure/cp437.h"
#include "console/pure/renderer.h"
#include "console/pure/screen.h"

namespace vterm_check {

using console::Cell;
using console::CursorShape;
using console::Screen;

inline constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One control sequence of a frame: its kind ("CSI H", "CSI ?25h", "ESC 7", "C0 13", ...) and where it is.
struct Sequence {
  std::string kind;
  size_t begin;
  size_t end;
};

inline std::vector<Sequence> Sequences(std::string_view bytes) {
  std::vector<Sequence> out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      std::string kind = "CSI ";
      const bool priv = j < bytes.size() && bytes[j] == '?';
      if (priv) kind += bytes[j++];
      std::string params;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) params += bytes[j++];
      if (priv) kind += params;
      while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2f) kind += bytes[j++];
      kind += j < bytes.size() ? bytes[j] : '!';
      out.push_back({kind, i, j + 1});
      i = j;
    } else if (b == 0x1b) {
      out.push_back({std::string("ESC ") + (i + 1 < bytes.size() ? bytes[i + 1] : '!'), i, i + 2});
      ++i;
    } else if (b < 0x20 || b == 0x7f) {
      out.push_back({"C0 " + std::to_string(b), i, i + 1});
    }
  }
  return out;
}

// The operations that leave blanks in the pen's colours behind; line feeds and reverse index do so only at
// the bottom and the top of the scroll region.
inline const std::set<std::string> kErasingKinds = {"CSI K", "CSI X", "CSI @", "CSI P", "CSI L",
                                                    "CSI M", "CSI J", "ESC M", "C0 10"};

// A terminal of `rows` x `cols` emulated by libvterm, in UTF-8. libvterm always blanks cells in the pen's
// colours (back-colour erase); a terminal without it is checked by watching the pen at each blanking.
class Vterm {
 public:
  explicit Vterm(int rows = Screen::kRows, int cols = Screen::kCols)
      : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Vterm() { vterm_free(vt_); }
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  // The terminal changes size as a terminal window does: what it shows stays at the top left.
  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    vterm_screen_flush_damage(screen_);
    regionTop_ = 1;
    regionBottom_ = rows;
  }

  // Feeds a frame; the first operation that leaves blanks behind while the pen blinks (terminals differ in
  // whether such blanks blink), or, without back-colour erase, while the pen's background is not the
  // terminal's default; or empty.
  std::string FeedWatchingErases(std::string_view bytes, bool backColourErase = true) {
    std::string fault;
    size_t fed = 0;
    for (const Sequence& seq : Sequences(bytes)) {
      if (seq.kind == "CSI r") SetRegion(bytes.substr(seq.begin + 2, seq.end - seq.begin - 3));
      if (kErasingKinds.count(seq.kind) == 0) continue;
      Feed(bytes.substr(fed, seq.begin - fed));
      fed = seq.begin;
      VTermState* state = vterm_obtain_state(vt_);
      VTermPos pos;
      vterm_state_get_cursorpos(state, &pos);
      if (seq.kind == "C0 10" && pos.row + 1 != regionBottom_) continue;
      if (seq.kind == "ESC M" && pos.row + 1 != regionTop_) continue;
      VTermValue blink{};
      vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
      VTermValue background{};
      vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &background);
      if (!fault.empty()) continue;
      if (blink.boolean) fault = seq.kind + " with a blinking pen";
      if (!backColourErase && !VTERM_COLOR_IS_DEFAULT_BG(&background.color))
        fault = seq.kind + " with a coloured pen on a terminal without back-colour erase";
    }
    Feed(bytes.substr(fed));
    return fault;
  }

  // The first way in which the emulator does not show `model` (rows 1 to `modelRows`; rows below them and
  // columns right of them must be as the terminal started: blanks in the default colours), or empty; the
  // frames were made for a terminal of `options`. The Linux VT's cursor-shape sequence is not one libvterm
  // takes: for it the shape is not compared.
  std::string Difference(const Screen& model, int modelRows, const console::RenderOptions& options) const {
    const bool eight = options.eightColours;
    const bool checkShape = !options.linuxConsole;
    if (!unknown_.empty()) return "libvterm did not know " + unknown_.front();
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        auto where = [r, c] { return "row " + std::to_string(r) + " col " + std::to_string(c) + ": "; };
        if (r > modelRows || c > Screen::kCols) {
          if (shown != U' ' || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return where() + "written outside the model";
          continue;
        }
        const Cell& want = model.At(r, c);
        const int fg = want.attr & 15;
        const char32_t glyph = want.ch == 0 ? U' ' : console::Cp437ToUnicode(want.ch);
        const int wantFg = (eight ? 0 : (fg & 8)) + kAnsiOfPc[fg & 7];
        const int wantBg = kAnsiOfPc[(want.attr >> 4) & 7];
        const bool wantBold = eight && (fg & 8) != 0;
        const bool wantBlink = (want.attr & 0x80) != 0;
        const bool fgOk = VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx == wantFg;
        const bool bgOk = VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == wantBg;
        if (shown != glyph || !fgOk || !bgOk || bool(cell.attrs.bold) != wantBold ||
            bool(cell.attrs.blink) != wantBlink) {
          return where() + "model ch " + std::to_string(want.ch) + " attr " + std::to_string(want.attr) +
                 ", shown U+" + std::to_string(static_cast<uint32_t>(shown)) + " fg " +
                 std::to_string(cell.fg.indexed.idx) + " bg " + std::to_string(cell.bg.indexed.idx) + " bold " +
                 std::to_string(cell.attrs.bold) + " blink " + std::to_string(cell.attrs.blink);
        }
      }
    }
    const bool cursorOn = model.cursorVisible && model.cursorRow <= modelRows;
    if (cursorVisible_ != cursorOn) return std::string("cursor ") + (cursorVisible_ ? "shown" : "hidden");
    if (cursorOn) {
      VTermPos pos;
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
      if (pos.row + 1 != model.cursorRow || pos.col + 1 != model.cursorCol)
        return "cursor at " + std::to_string(pos.row + 1) + "," + std::to_string(pos.col + 1) + " for " +
               std::to_string(model.cursorRow) + "," + std::to_string(model.cursorCol);
    }
    const int wantShape =
        model.cursorShape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    if (checkShape && shape_ != wantShape) return "cursor shape " + std::to_string(shape_);
    return {};
  }

  // What one cell shows: its character, and its colours as ANSI indices (-1 for the terminal's default).
  struct Shown {
    char32_t ch;
    int fg;
    int bg;
    bool operator==(const Shown&) const = default;
  };
  Shown CellAt(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    auto index = [](const VTermColor& c, bool isDefault) { return isDefault ? -1 : c.indexed.idx; };
    return Shown{cell.chars[0] == 0 ? U' ' : cell.chars[0], index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
                 index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))};
  }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // Text of one row as libvterm shows it, for messages.
  std::string RowText(int row) const {
    std::string out;
    for (int c = 0; c < Screen::kCols; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
      console::AppendUtf8(out, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
    }
    return out;
  }

 private:
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Vterm*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->shape_ = value->number;
    return 1;
  }
  static int UnknownCsi(const char* leader, const long args[], int argc, const char* intermed, char command,
                        void* user) {
    auto* self = static_cast<Vterm*>(user);
    // The Linux VT's cursor shape (CSI ? n c) is not libvterm's: the vocabulary check covers it.
    if (leader != nullptr && std::string_view(leader) == "?" && command == 'c') return 1;
    std::string what = std::string("CSI ") + (leader ? leader : "") + (intermed ? intermed : "") + command;
    for (int i = 0; i < argc; ++i) what += " " + std::to_string(CSI_ARG(args[i]));
    self->unknown_.push_back(what);
    return 1;
  }
  static int UnknownControl(unsigned char control, void* user) {
    static_cast<Vterm*>(user)->unknown_.push_back("control " + std::to_string(control));
    return 1;
  }

  static constexpr VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, SetTermProp,
                                                      nullptr, nullptr, nullptr, nullptr};
  static constexpr VTermParserCallbacks kFallbacks = {nullptr, UnknownControl, nullptr, UnknownCsi,
                                                      nullptr, nullptr,        nullptr};

  // DECSTBM's parameters "top;bottom" (empty: the whole terminal).
  void SetRegion(std::string_view params) {
    const size_t semi = params.find(';');
    const int top = semi == std::string_view::npos || semi == 0 ? 1 : std::stoi(std::string(params.substr(0, semi)));
    const int bottom = semi == std::string_view::npos || semi + 1 == params.size()
                           ? rows_
                           : std::stoi(std::string(params.substr(semi + 1)));
    regionTop_ = top;
    regionBottom_ = bottom;
  }

  int rows_;
  int cols_;
  int regionTop_ = 1;
  int regionBottom_ = rows_;
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  int shape_ = 0;
  std::vector<std::string> unknown_;
};

}  // namespace vterm_check
