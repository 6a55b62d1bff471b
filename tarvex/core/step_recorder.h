// The records of one undo step, and the recorder that the line store tells of each change while the step is
// open (undo.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tarvex/core/document.h"

namespace tarvex {

// One change of a step. `text` is always the other side of it: before the change while it is done, after it
// while it is undone.
struct LineChange {
  enum class Kind : uint8_t {
    Line,    // line `at` was changed in place; text: its other content
    Insert,  // `count` empty lines at `at`, up to `last`; saved: what the lines dropped at `last` held
    Remove,  // `count` lines removed at `at`, up to `last`; saved: what they held
    Whole,   // the store was reset; whole: the other store
  };
  Kind kind = Kind::Line;
  size_t at = 0;
  size_t last = 0;
  size_t count = 1;
  // The one line of a Line change, or of an Insert or Remove of one line (no allocation for a key's change).
  std::string text;
  // The lines of an Insert or Remove of more than one, in order; an Insert's may be empty: all were empty.
  std::vector<std::string> texts;
  std::unique_ptr<LineStore> whole;
};

struct UndoStepRecord {
  std::vector<LineChange> changes;
  Cursor before, after;
  int lineCountBefore = 1, lineCountAfter = 1;
  int capacityBefore = 0, capacityAfter = 0;
  bool typing = false;
  size_t bytes = 0;  // what the changes hold, as last counted
};

class StepRecorder {
 public:
  explicit StepRecorder(UndoStepRecord& step) : step_(&step) {}
  // For a new step in the same record: nothing touched yet.
  void Restart() {
    last_ = SIZE_MAX;
    segmentStart_ = 0;
  }

  // Line n may change: its text is kept the first time in the segment.
  void Touch(const LineStore& store, size_t n);
  // Before store.InsertEmpty(at, last, count) / store.Remove(at, last, count): the segment ends and the change
  // is kept, with the lines it drops.
  void Inserting(const LineStore& store, size_t at, size_t last, size_t count);
  void Removing(const LineStore& store, size_t at, size_t last, size_t count);
  // Before store.Reset: the store's whole content goes to the step (the store is left empty).
  void Resetting(LineStore& store);
  // Ends the segment: lines that read as they did are dropped from it.
  void CloseSegment(const LineStore& store);

 private:
  UndoStepRecord* step_;
  // One bit a line: set for the lines kept in this segment, cleared as the segment closes (so a key costs the
  // lines it touches, never the document's size).
  std::vector<uint64_t> touched_;
  size_t last_ = SIZE_MAX;              // the line touched last in this segment (the usual next one)
  size_t segmentStart_ = 0;             // the first change of this segment
};

}  // namespace tarvex
