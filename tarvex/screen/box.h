// A box on the editing screen: the rectangle a dialog or a menu draws its frame around and closes again.
#pragma once

namespace tarvex {

// Rows top to bottom, then columns left to right, the frame included.
struct Box {
  int top, bottom, left, right;

  // The first row and column inside the frame: where a menu's first item stands.
  constexpr int InnerTop() const { return top + 1; }
  constexpr int InnerLeft() const { return left + 1; }
  // Every cell of `inner` is a cell of this box.
  constexpr bool Covers(const Box& inner) const {
    return top <= inner.top && inner.bottom <= bottom && left <= inner.left && inner.right <= right;
  }
};

// The box that several dialogs of the Options menu share: the Mode, File and Print menus.
inline constexpr Box kOptionsDialogBox{8, 12, 37, 50};

}  // namespace tarvex
