/*
 * Stores a document's lines as entries that either point into one loaded text or own a string, and
 * moves those entries when lines are inserted or removed. Filling a store with views takes a fixed
 * order: Reset drops the old content, AdoptText takes the new bytes, and PlaceView then ties lines
 * to them. An attached recorder is told before entries change, so it still sees the old state.
 * InsertLineAfter and RemoveLine work on top of this and keep lineCount in step with the store.
 */
#include "tarvex/core/document.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tarvex/core/step_recorder.h"

namespace tarvex {

namespace {

[[noreturn]] void OutOfRange(size_t n, size_t size) {
  throw std::out_of_range("line " + std::to_string(n) + " of " + std::to_string(size));
}

}  // namespace

LineStore::LineStore(const LineStore& other) : size_(other.size_), text_(other.text_) {
  // The full size is reserved, not just the placed entries, so that Place can grow the copy later
  // without reallocating. Views carry over as they are, because they hold offsets and not
  // pointers.
  entries_.reserve(size_);
  for (const Entry& e : other.entries_)
    entries_.push_back({e.own ? std::make_unique<std::string>(*e.own) : nullptr, e.offset, e.length});
}

LineStore& LineStore::operator=(const LineStore& other) {
  if (this != &other) {
    // The copy is complete before anything here changes, so a failed allocation leaves this store
    // as it was.
    LineStore copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void LineStore::Reset(int capacity) {
  if (recorder_) {
    // The step keeps the whole store as it was; what the new document gets is not recorded line by line.
    recorder_->Resetting(*this);
    recorder_ = nullptr;
  }
  const size_t size = static_cast<size_t>(std::max(capacity, 0)) + 1;
  if (entries_.capacity() == size) {
    entries_.clear();
  } else {
    std::vector<Entry> fresh;
    fresh.reserve(size);
    entries_.swap(fresh);
  }
  size_ = size;
  std::string().swap(text_);
}

LineStore::Entry& LineStore::Place(size_t n) {
  if (n >= size_) OutOfRange(n, size_);
  if (n >= entries_.size()) entries_.resize(n + 1);  // within the reserved room
  return entries_[n];
}

std::string& LineStore::Own(Entry& e) const {
  if (!e.own) {
    // The string is made before the offsets are zeroed. From then on a length above 0 marks an
    // entry that is still a view, which AdoptText and the const operator[] rely on.
    e.own = std::make_unique<std::string>(text_.data() + e.offset, e.length);
    e.offset = e.length = 0;
  }
  return *e.own;
}

const std::string& LineStore::Unplaced(size_t n) const {
  if (n >= size_) OutOfRange(n, size_);
  return empty_;
}

std::string_view LineStore::AdoptText(std::string bytes) {
  // Offsets of remaining views would otherwise be read against the new bytes.
  for (Entry& e : entries_) {
    if (e.length > 0) Own(e);
  }
  // Moving a short string can copy its characters to another address, so lines must be cut from
  // the returned view, not from the argument's old buffer.
  text_ = std::move(bytes);
  return text_;
}

void LineStore::PlaceView(size_t n, std::string_view line) {
  if (recorder_) Touching(n);
  Entry& e = Place(n);
  const auto base = reinterpret_cast<uintptr_t>(text_.data());
  const auto at = reinterpret_cast<uintptr_t>(line.data());
  // Compared as integers, since the order of unrelated pointers is unspecified. With 100 bytes of
  // text, a run of 6 at offset 95 fails, as only 5 remain, and is copied.
  const bool inside = !line.empty() && at >= base && at - base <= text_.size() &&
                      line.size() <= text_.size() - (at - base);
  if (inside && at - base <= UINT32_MAX && line.size() <= UINT32_MAX) {
    e.own.reset();
    e.offset = static_cast<uint32_t>(at - base);
    e.length = static_cast<uint32_t>(line.size());
    return;
  }
  // Copied first: `line` may be the line's own string.
  std::unique_ptr<std::string> own = line.empty() ? nullptr : std::make_unique<std::string>(line);
  e.own = std::move(own);
  e.offset = e.length = 0;
}

void LineStore::InsertEmpty(size_t at, size_t last, size_t count) {
  if (count == 0) return;
  if (at > last || count > last - at + 1) OutOfRange(at + count - 1, last);
  // Makes every entry up to last exist, so the iterators below stay within the vector.
  Place(last);
  if (recorder_) recorder_->Inserting(*this, at, last, count);
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(at);
  const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(last + 1);
  const auto kept = end - static_cast<std::ptrdiff_t>(count);
  for (auto e = kept; e != end; ++e) *e = Entry{};
  // With at 2, last 5 and count 1, entry 5 is dropped and 2 to 4 move to 3 to 5; going backward
  // keeps the overlap intact.
  std::move_backward(first, kept, end);
  // Moving an entry empties its string pointer but leaves offset and length, so without this a
  // moved view would still show its old text.
  for (auto e = first; e != first + static_cast<std::ptrdiff_t>(count); ++e) *e = Entry{};
}

void LineStore::Remove(size_t at, size_t last, size_t count) {
  if (count == 0) return;
  if (at > last || count > last - at + 1) OutOfRange(at + count - 1, last);
  Place(last);
  if (recorder_) recorder_->Removing(*this, at, last, count);
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(at);
  const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(last + 1);
  const auto gone = first + static_cast<std::ptrdiff_t>(count);
  for (auto e = first; e != gone; ++e) *e = Entry{};
  std::move(gone, end, first);
  // As in InsertEmpty, moved-from views must be cleared or the last lines would appear twice.
  for (auto e = end - static_cast<std::ptrdiff_t>(count); e != end; ++e) *e = Entry{};
}

void LineStore::Touching(size_t n) { recorder_->Touch(*this, n); }

void LineStore::SwapContent(LineStore& other) noexcept {
  // Entries and text have to change hands together, because the offsets mean nothing against
  // another text.
  entries_.swap(other.entries_);
  std::swap(size_, other.size_);
  text_.swap(other.text_);
}

size_t LineStore::HeldBytes() const {
  size_t bytes = text_.size() + entries_.size() * sizeof(Entry);
  for (const Entry& e : entries_) {
    if (e.own) bytes += e.own->size();
  }
  return bytes;
}

LineStore::operator std::vector<std::string>() const {
  std::vector<std::string> all;
  all.reserve(size_);
  for (size_t n = 0; n < size_; ++n) all.emplace_back(View(n));
  return all;
}

bool operator==(const LineStore& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t n = 0; n < b.size(); ++n) {
    if (a.View(n) != b[n]) return false;
  }
  return true;
}

void AllocateDocument(Document& doc, int capacity) {
  // Goes first because it can throw; capacity and lineCount then keep their old values.
  doc.lines.Reset(capacity);
  doc.capacity = capacity;
  doc.lineCount = 1;
}

bool InsertLineAfter(Document& doc, int n) {
  if (doc.lineCount >= doc.capacity) return false;
  doc.lines.InsertEmpty(static_cast<size_t>(n) + 1, static_cast<size_t>(doc.lineCount) + 1);
  ++doc.lineCount;
  return true;
}

void RemoveLine(Document& doc, int n) {
  if (doc.lineCount <= 1) {
    // Reached through operator[], so an open step records the change.
    doc.lines[1].clear();
    return;
  }
  doc.lines.Remove(static_cast<size_t>(n), static_cast<size_t>(doc.lineCount));
  --doc.lineCount;
}

}  // namespace tarvex
