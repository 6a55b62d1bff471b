// Undo and redo: the document's history of steps.
//
// While a step is open, the line store reports to the step's recorder before it may change a line: the first
// non-const access to a line (operator[], PlaceView), an inserted or removed line, a reset. The recorder keeps
// the line's text as it was then; at the end of a run of accesses without a structural change (a segment) the
// lines that read as they did are dropped, so that a step holds the lines it changed, once each per segment.
// Undo swaps each kept text with the line's text now, in reverse order, replaying insertions and removals
// backwards; redo swaps them back in order. A record therefore always holds the other side of its change: one
// copy of a line, never two. A reset (a new document) gives the whole old store to the step and ends the
// recording of that step: undo and redo exchange the whole stores.
#pragma once

#include <cstddef>
#include <memory>

namespace tarvex {

struct Document;
struct Cursor;
class LineStore;

// What the line store tells a step before it changes. Owned by the history.
class StepRecorder;

// Oldest steps are dropped past either bound (the newest step is always kept).
inline constexpr size_t kUndoByteLimit = size_t{16} << 20;
inline constexpr size_t kUndoStepLimit = 10000;

class UndoHistory {
 public:
  UndoHistory();
  ~UndoHistory();
  UndoHistory(UndoHistory&&) noexcept;
  UndoHistory& operator=(UndoHistory&&) noexcept;
  // A copy of a document starts without steps: they belong to the document they were recorded on.
  UndoHistory(const UndoHistory&);
  UndoHistory& operator=(const UndoHistory&);

  size_t UndoCount() const;
  size_t RedoCount() const;
  // The bytes the steps kept hold: saved text and the records' own size.
  size_t Bytes() const;
  // The bytes of the newest step that can be undone (0 for none).
  size_t NewestBytes() const;

  struct State;  // defined where the steps are kept

 private:
  friend struct UndoAccess;
  std::unique_ptr<State> state_;  // made at the first step
};

// Opens a step on the document with the cursor as it is before the change; a step already open ends first.
// `typing`: the step is a group of typed characters, which the next typed character continues.
void BeginStep(Document& doc, const Cursor& cursor, bool typing = false);
// Ends the open step, if any, with the cursor after the change: kept when it changed the document (and then
// the steps that could be redone go), dropped when not.
void EndStep(Document& doc, const Cursor& cursor);
// Ends the open step and opens the next one, of the same kind, at once.
void StepBoundary(Document& doc, const Cursor& cursor);
// A group of typed characters is open.
bool TypingGroupOpen(const Document& doc);

// Takes the newest step back (the open one ended first): the text as it was, the cursor where it was before
// the change. False when there is nothing to undo.
bool UndoStep(Document& doc, Cursor& cursor);
// Does again the step undone last: the text as it was after it, the cursor where it was after the change.
// False when there is nothing to redo.
bool RedoStep(Document& doc, Cursor& cursor);

}  // namespace tarvex
