// The document in memory and the cursor on it.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvex {

// The line array of a document: lines 0 to capacity, line 0 never used. Only the lines up to the last one used
// are built; every line after them is empty and costs nothing until it is used. Room for all of them is
// reserved when the array is made (address space only: memory that no line has used is never touched), so a
// line never moves: a reference to one line stays good while other lines are used or added.
class LineStore {
 public:
  template <bool Const>
  class Iterator;
  using value_type = std::string;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = std::string&;
  using const_reference = const std::string&;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  LineStore() = default;
  LineStore(const LineStore& other);
  LineStore(LineStore&&) noexcept = default;
  LineStore& operator=(const LineStore& other);
  LineStore& operator=(LineStore&&) noexcept = default;

  // capacity + 1 empty lines; none is built.
  void Reset(int capacity);
  // capacity + 1: the lines there are, built or not.
  size_t size() const { return size_; }
  // How many lines (from line 0 on) are built.
  size_t built() const { return built_.size(); }

  // Line n, built first (with every line before it) if it is not yet. std::out_of_range past the capacity.
  std::string& operator[](size_t n) {
    if (n >= built_.size()) Build(n);
    return built_[n];
  }
  // Line n; an empty line for one not built. std::out_of_range past the capacity.
  const std::string& operator[](size_t n) const { return n < built_.size() ? built_[n] : Unbuilt(n); }
  // Lines 0 to `last`, built, as one array (valid until the next Reset).
  std::string* BuiltThrough(size_t last) { return &(*this)[last] - last; }

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  // Every line, 0 to capacity.
  operator std::vector<std::string>() const;
  friend bool operator==(const LineStore& a, const std::vector<std::string>& b);

 private:
  void Build(size_t n);
  const std::string& Unbuilt(size_t n) const;

  std::vector<std::string> built_;  // lines 0 to built() - 1; its capacity is size_
  size_t size_ = 0;
  std::string empty_;  // what a line not built reads as
};

// A position in a LineStore: line n, built when a non-const iterator is dereferenced.
template <bool Const>
class LineStore::Iterator {
  using Store = std::conditional_t<Const, const LineStore, LineStore>;

 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::string;
  using difference_type = std::ptrdiff_t;
  using reference = std::conditional_t<Const, const std::string&, std::string&>;
  using pointer = std::conditional_t<Const, const std::string*, std::string*>;

  Iterator() = default;
  Iterator(Store* store, size_t n) : store_(store), n_(n) {}
  operator Iterator<true>() const
    requires(!Const)
  {
    return {store_, n_};
  }

  reference operator*() const { return (*store_)[n_]; }
  pointer operator->() const { return &(*store_)[n_]; }
  reference operator[](difference_type d) const { return *(*this + d); }

  Iterator& operator++() { return *this += 1; }
  Iterator& operator--() { return *this -= 1; }
  Iterator operator++(int) {
    Iterator was = *this;
    ++*this;
    return was;
  }
  Iterator operator--(int) {
    Iterator was = *this;
    --*this;
    return was;
  }
  Iterator& operator+=(difference_type d) {
    n_ = static_cast<size_t>(static_cast<difference_type>(n_) + d);
    return *this;
  }
  Iterator& operator-=(difference_type d) { return *this += -d; }
  friend Iterator operator+(Iterator it, difference_type d) { return it += d; }
  friend Iterator operator+(difference_type d, Iterator it) { return it += d; }
  friend Iterator operator-(Iterator it, difference_type d) { return it -= d; }
  friend difference_type operator-(const Iterator& a, const Iterator& b) {
    return static_cast<difference_type>(a.n_) - static_cast<difference_type>(b.n_);
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a.n_ == b.n_; }
  friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) { return a.n_ <=> b.n_; }

 private:
  Store* store_ = nullptr;
  size_t n_ = 0;
};

inline LineStore::iterator LineStore::begin() { return {this, 0}; }
inline LineStore::iterator LineStore::end() { return {this, size_}; }
inline LineStore::const_iterator LineStore::begin() const { return {this, 0}; }
inline LineStore::const_iterator LineStore::end() const { return {this, size_}; }

// Lines 1 to capacity; lines[0] is never used. Lines 1 to lineCount are the text, every later line is empty.
// A line holds CP437 characters and embedded effect codes, never a line end.
struct Document {
  LineStore lines;
  int lineCount = 1;
  int capacity = 0;
};

// Empties the document and gives it `capacity` lines.
void AllocateDocument(Document& doc, int capacity);
// An empty line after line n; the lines after it move down one place in the array. False when full.
bool InsertLineAfter(Document& doc, int n);
// Line n goes; the lines after it move up one place. The last line of a one-line document is emptied.
void RemoveLine(Document& doc, int n);

struct Cursor {
  int currentLine = 1;
  int cursorPos = 1;   // position in the stored line, 1 to length + 1
  int cursorCol = 1;   // display column (visible text)
  int cursorRow = 4;   // screen row, windowTop to 22
  int screenCol = 2;   // cursorCol - viewLeft + 2 after a refresh
  int viewLeft = 1;    // display column shown in screen column 2: 1, 51, 101, ...
  int advance = 1;     // how far typing moves the cursor: 1, or a tab's width
  bool onCode = false; // the character at cursorPos is an effect marker
};

}  // namespace tarvex
