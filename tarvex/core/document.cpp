#include "tarvex/core/document.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex {

LineStore::LineStore(const LineStore& other) : size_(other.size_) {
  built_.reserve(size_);
  built_.insert(built_.end(), other.built_.begin(), other.built_.end());
}

LineStore& LineStore::operator=(const LineStore& other) {
  if (this != &other) {
    LineStore copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void LineStore::Reset(int capacity) {
  const size_t size = static_cast<size_t>(std::max(capacity, 0)) + 1;
  if (built_.capacity() == size) {
    built_.clear();
  } else {
    std::vector<std::string> fresh;
    fresh.reserve(size);
    built_.swap(fresh);
  }
  size_ = size;
}

void LineStore::Build(size_t n) {
  if (n >= size_) throw std::out_of_range("line " + std::to_string(n) + " of " + std::to_string(size_));
  built_.resize(n + 1);  // within the reserved room: no line moves
}

const std::string& LineStore::Unbuilt(size_t n) const {
  if (n >= size_) throw std::out_of_range("line " + std::to_string(n) + " of " + std::to_string(size_));
  return empty_;
}

LineStore::operator std::vector<std::string>() const {
  std::vector<std::string> all;
  all.reserve(size_);
  all.insert(all.end(), built_.begin(), built_.end());
  all.resize(size_);
  return all;
}

bool operator==(const LineStore& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t n = 0; n < b.size(); ++n) {
    if (a[n] != b[n]) return false;
  }
  return true;
}

void AllocateDocument(Document& doc, int capacity) {
  doc.lines.Reset(capacity);
  doc.capacity = capacity;
  doc.lineCount = 1;
}

bool InsertLineAfter(Document& doc, int n) {
  if (doc.lineCount >= doc.capacity) return false;
  std::string* lines = doc.lines.BuiltThrough(static_cast<size_t>(doc.lineCount) + 1);
  std::string* first = lines + (n + 1);
  std::string* last = lines + (doc.lineCount + 1);
  std::move_backward(first, last, last + 1);
  first->clear();
  ++doc.lineCount;
  return true;
}

void RemoveLine(Document& doc, int n) {
  if (doc.lineCount <= 1) {
    doc.lines[1].clear();
    return;
  }
  std::string* lines = doc.lines.BuiltThrough(static_cast<size_t>(doc.lineCount));
  std::string* at = lines + n;
  std::string* last = lines + (doc.lineCount + 1);
  std::move(at + 1, last, at);
  (last - 1)->clear();
  --doc.lineCount;
}

}  // namespace tarvex
