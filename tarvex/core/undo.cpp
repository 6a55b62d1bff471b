#include "tarvex/core/undo.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "tarvex/core/document.h"
#include "tarvex/core/step_recorder.h"

namespace tarvex {

void StepRecorder::Touch(const LineStore& store, size_t n) {
  if (n == last_) return;
  const std::string_view text = store.View(n);  // std::out_of_range past the capacity, before anything is kept
  last_ = n;
  const size_t word = n / 64;
  const uint64_t bit = uint64_t{1} << (n % 64);
  if (word >= touched_.size()) touched_.resize(std::max(word + 1, store.size() / 64 + 1));
  if (touched_[word] & bit) return;
  touched_[word] |= bit;
  step_->changes.push_back({LineChange::Kind::Line, n, 0, 1, std::string(text), {}, nullptr});
}

void StepRecorder::CloseSegment(const LineStore& store) {
  auto& changes = step_->changes;
  const auto first = changes.begin() + static_cast<std::ptrdiff_t>(segmentStart_);
  for (auto c = first; c != changes.end(); ++c) {
    if (c->kind == LineChange::Kind::Line) touched_[c->at / 64] &= ~(uint64_t{1} << (c->at % 64));
  }
  changes.erase(std::remove_if(first, changes.end(),
                               [&](const LineChange& c) {
                                 return c.kind == LineChange::Kind::Line && store.View(c.at) == c.text;
                               }),
                changes.end());
  last_ = SIZE_MAX;
  segmentStart_ = changes.size();
}

namespace {

// Lines of a change that are all empty: kept one by one, or not kept at all (the change then holds no texts).
enum class AllEmpty : uint8_t { Kept, Skipped };

// Lines first to first + count - 1 as they read, into a change's saved text.
void SaveLines(const LineStore& store, size_t first, LineChange& c, AllEmpty allEmpty) {
  if (c.count == 1) {
    c.text = store.View(first);
    return;
  }
  bool any = allEmpty == AllEmpty::Kept;
  for (size_t i = 0; i < c.count && !any; ++i) any = !store.View(first + i).empty();
  if (!any) return;
  c.texts.reserve(c.count);
  for (size_t i = 0; i < c.count; ++i) c.texts.emplace_back(store.View(first + i));
}

}  // namespace

void StepRecorder::Inserting(const LineStore& store, size_t at, size_t last, size_t count) {
  CloseSegment(store);
  LineChange& c = step_->changes.emplace_back();
  c.kind = LineChange::Kind::Insert;
  c.at = at;
  c.last = last;
  c.count = count;
  SaveLines(store, last - count + 1, c, AllEmpty::Skipped);  // past the text: nearly always empty
  segmentStart_ = step_->changes.size();
}

void StepRecorder::Removing(const LineStore& store, size_t at, size_t last, size_t count) {
  CloseSegment(store);
  LineChange& c = step_->changes.emplace_back();
  c.kind = LineChange::Kind::Remove;
  c.at = at;
  c.last = last;
  c.count = count;
  SaveLines(store, at, c, AllEmpty::Kept);
  segmentStart_ = step_->changes.size();
}

void StepRecorder::Resetting(LineStore& store) {
  CloseSegment(store);
  auto whole = std::make_unique<LineStore>();
  whole->SwapContent(store);
  step_->changes.push_back({LineChange::Kind::Whole, 0, 0, 1, {}, {}, std::move(whole)});
  segmentStart_ = step_->changes.size();
}

struct UndoHistory::State {
  std::deque<UndoStepRecord> done;     // oldest first
  std::vector<UndoStepRecord> undone;  // the one undone last at the back
  // The open step; the record and its recorder are used again from step to step (a key costs no allocation).
  bool isOpen = false;
  UndoStepRecord open;
  StepRecorder recorder{open};
  // The change list of a small step dropped, emptied, for the next step to fill: a key's step then costs no
  // allocation of its own list once the history is full.
  std::vector<LineChange> spare;
  size_t bytes = 0;  // of done and undone
};

UndoHistory::UndoHistory() = default;
UndoHistory::~UndoHistory() = default;
UndoHistory::UndoHistory(UndoHistory&&) noexcept = default;
UndoHistory& UndoHistory::operator=(UndoHistory&&) noexcept = default;
UndoHistory::UndoHistory(const UndoHistory&) {}
UndoHistory& UndoHistory::operator=(const UndoHistory& other) {
  if (this != &other) state_.reset();
  return *this;
}

size_t UndoHistory::UndoCount() const { return state_ ? state_->done.size() : 0; }
size_t UndoHistory::RedoCount() const { return state_ ? state_->undone.size() : 0; }
size_t UndoHistory::Bytes() const { return state_ ? state_->bytes : 0; }
size_t UndoHistory::NewestBytes() const { return state_ && !state_->done.empty() ? state_->done.back().bytes : 0; }

struct UndoAccess {
  static UndoHistory::State& Of(Document& doc) {
    if (!doc.undo.state_) doc.undo.state_ = std::make_unique<UndoHistory::State>();
    return *doc.undo.state_;
  }
  static UndoHistory::State* Find(Document& doc) { return doc.undo.state_.get(); }
  static const UndoHistory::State* Peek(const Document& doc) { return doc.undo.state_.get(); }
};

namespace {

using Kind = LineChange::Kind;

size_t CountBytes(const UndoStepRecord& step) {
  size_t bytes = sizeof(UndoStepRecord);
  for (const LineChange& c : step.changes) {
    bytes += sizeof(LineChange) + c.text.size() + c.texts.capacity() * sizeof(std::string);
    for (const std::string& t : c.texts) bytes += t.size();
    if (c.whole) bytes += c.whole->HeldBytes();
  }
  return bytes;
}

// Positions and window, not the typing advance (the next key sets it) nor the marker flag (read from the line).
void PlaceCursor(Cursor& cursor, const Cursor& at) {
  cursor.currentLine = at.currentLine;
  cursor.cursorPos = at.cursorPos;
  cursor.cursorCol = at.cursorCol;
  cursor.cursorRow = at.cursorRow;
  cursor.screenCol = at.screenCol;
  cursor.viewLeft = at.viewLeft;
}

// The content of line n moves to `text`; the line is left empty or with what `text` held.
void TakeLine(LineStore& lines, size_t n, std::string& text) {
  if (lines.View(n).empty())
    text.clear();
  else
    text.swap(lines[n]);
}

// The saved lines of an Insert or Remove are exchanged with lines first to first + count - 1, which are empty
// on one side of the exchange: an empty text is never given to a line (that would build it for nothing).
void GiveLines(LineStore& lines, size_t first, LineChange& c) {
  if (c.count == 1) {
    if (!c.text.empty()) lines[first].swap(c.text);
    return;
  }
  for (size_t i = 0; i < c.texts.size(); ++i) {
    if (!c.texts[i].empty()) lines[first + i].swap(c.texts[i]);
  }
}

void TakeLines(LineStore& lines, size_t first, LineChange& c, AllEmpty allEmpty) {
  if (c.count == 1) {
    TakeLine(lines, first, c.text);
    return;
  }
  bool any = allEmpty == AllEmpty::Kept;
  for (size_t i = 0; i < c.count && !any; ++i) any = !lines.View(first + i).empty();
  if (!any) {
    c.texts.clear();
    return;
  }
  c.texts.resize(c.count);
  for (size_t i = 0; i < c.count; ++i) TakeLine(lines, first + i, c.texts[i]);
}

void Undo(LineStore& lines, LineChange& c) {
  switch (c.kind) {
    case Kind::Line:
      lines[c.at].swap(c.text);
      break;
    case Kind::Insert:
      lines.Remove(c.at, c.last, c.count);
      GiveLines(lines, c.last - c.count + 1, c);
      break;
    case Kind::Remove:
      lines.InsertEmpty(c.at, c.last, c.count);
      GiveLines(lines, c.at, c);
      break;
    case Kind::Whole:
      lines.SwapContent(*c.whole);
      break;
  }
}

void Redo(LineStore& lines, LineChange& c) {
  switch (c.kind) {
    case Kind::Line:
      lines[c.at].swap(c.text);
      break;
    case Kind::Insert:
      TakeLines(lines, c.last - c.count + 1, c, AllEmpty::Skipped);
      lines.InsertEmpty(c.at, c.last, c.count);
      break;
    case Kind::Remove:
      TakeLines(lines, c.at, c, AllEmpty::Kept);
      lines.Remove(c.at, c.last, c.count);
      break;
    case Kind::Whole:
      lines.SwapContent(*c.whole);
      break;
  }
}

// The largest change list kept for the next step.
constexpr size_t kSpareChanges = 16;

void DropOldest(UndoHistory::State& s) {
  while (s.done.size() > 1 && (s.done.size() + s.undone.size() > kUndoStepLimit || s.bytes > kUndoByteLimit)) {
    UndoStepRecord& oldest = s.done.front();
    s.bytes -= oldest.bytes;
    if (oldest.changes.capacity() <= kSpareChanges && oldest.changes.capacity() > s.spare.capacity()) {
      oldest.changes.clear();
      s.spare.swap(oldest.changes);
    }
    s.done.pop_front();
  }
}

// An undo or redo swaps the text a step holds: its size is counted again, in the step and in the history.
void Recount(UndoHistory::State& s, UndoStepRecord& step) {
  s.bytes -= step.bytes;
  step.bytes = CountBytes(step);
  s.bytes += step.bytes;
}

}  // namespace

void EndStep(Document& doc, const Cursor& cursor) {
  UndoHistory::State* peek = UndoAccess::Find(doc);
  if (!peek || !peek->isOpen) return;
  UndoHistory::State& s = *peek;
  s.isOpen = false;
  if (doc.lines.Recorder() == &s.recorder) doc.lines.Record(nullptr);
  s.recorder.CloseSegment(doc.lines);
  // Every change of the line count comes with a change of lines; one without (a switch of mode, which sets the
  // count of its own window) is not the document's.
  if (s.open.changes.empty()) return;
  UndoStepRecord& step = s.open;
  step.after = cursor;
  step.lineCountAfter = doc.lineCount;
  step.capacityAfter = doc.capacity;
  step.bytes = CountBytes(step);
  for (const UndoStepRecord& gone : s.undone) s.bytes -= gone.bytes;
  s.undone.clear();
  s.bytes += step.bytes;
  s.done.push_back(std::move(step));
  s.open = UndoStepRecord{};
  DropOldest(s);
  s.open.changes.swap(s.spare);
}

void BeginStep(Document& doc, const Cursor& cursor, bool typing) {
  EndStep(doc, cursor);
  UndoHistory::State& s = UndoAccess::Of(doc);
  s.open.changes.clear();
  s.open.before = cursor;
  s.open.lineCountBefore = doc.lineCount;
  s.open.capacityBefore = doc.capacity;
  s.open.typing = typing;
  s.recorder.Restart();
  s.isOpen = true;
  doc.lines.Record(&s.recorder);
}

void StepBoundary(Document& doc, const Cursor& cursor) {
  const UndoHistory::State* s = UndoAccess::Peek(doc);
  if (!s || !s->isOpen) return;
  const bool typing = s->open.typing;
  BeginStep(doc, cursor, typing);
}

bool TypingGroupOpen(const Document& doc) {
  const UndoHistory::State* s = UndoAccess::Peek(doc);
  return s && s->isOpen && s->open.typing;
}

bool UndoStep(Document& doc, Cursor& cursor) {
  EndStep(doc, cursor);
  UndoHistory::State& s = UndoAccess::Of(doc);
  if (s.done.empty()) return false;
  UndoStepRecord step = std::move(s.done.back());
  s.done.pop_back();
  for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) Undo(doc.lines, *c);
  doc.lineCount = step.lineCountBefore;
  doc.capacity = step.capacityBefore;
  PlaceCursor(cursor, step.before);
  Recount(s, step);
  s.undone.push_back(std::move(step));
  return true;
}

bool RedoStep(Document& doc, Cursor& cursor) {
  EndStep(doc, cursor);
  UndoHistory::State& s = UndoAccess::Of(doc);
  if (s.undone.empty()) return false;
  UndoStepRecord step = std::move(s.undone.back());
  s.undone.pop_back();
  for (LineChange& c : step.changes) Redo(doc.lines, c);
  doc.lineCount = step.lineCountAfter;
  doc.capacity = step.capacityAfter;
  PlaceCursor(cursor, step.after);
  Recount(s, step);
  s.done.push_back(std::move(step));
  return true;
}

}  // namespace tarvex
