// The document in memory and the cursor on it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tarvex/core/undo.h"

namespace tarvex {

// The line array of a document: lines 0 to capacity, line 0 never used.
//
// A line is held in one of three ways: not placed (every line after the last one used: it reads as empty and
// costs nothing), a view (a run of the bytes of the loaded file, which the store keeps: a loaded document costs
// the file and 16 bytes a line), or built (a string of its own, made when the line is first used through either
// operator[] or an iterator). Reading a line through View never builds it: whole-document read passes use it.
// Room for every line's entry is reserved when the array is made (address space only: what no line has used is
// never touched).
//
// A built line's string never moves: a reference to it stays good while other lines are used, added, inserted
// or removed, and it follows its text when lines before it are inserted or removed. It ends when its own line
// is removed or the store is reset.
//
// While a step of the undo history is open, its recorder is told before any line may change (undo.h).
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

  // capacity + 1 empty lines; none is placed, and the loaded text is let go.
  void Reset(int capacity);
  // capacity + 1: the lines there are, placed or not.
  size_t size() const { return size_; }
  // How many lines (from line 0 on) are placed: held as a view or built.
  size_t built() const { return entries_.size(); }
  // Whether line n is a string of its own.
  bool Owns(size_t n) const { return n < entries_.size() && entries_[n].own != nullptr; }

  // Line n, built first if it is not yet. std::out_of_range past the capacity.
  std::string& operator[](size_t n) {
    if (recorder_) [[unlikely]] Touching(n);
    if (n < entries_.size() && entries_[n].own) return *entries_[n].own;
    return Build(n);
  }
  // Line n as it reads, not built. The view stays good until the line is changed or removed, or the store is
  // reset, moved or given another text; building the line does not end it. std::out_of_range past the capacity.
  std::string_view View(size_t n) const {
    if (n >= entries_.size()) return Unplaced(n);
    const Entry& e = entries_[n];
    return e.own ? std::string_view(*e.own) : std::string_view(text_.data() + e.offset, e.length);
  }
  // Line n as a string: a line not placed, or placed empty, reads as the one empty string; a view is built first,
  // since a string must exist to refer to (a built line is the same whichever operator[] reaches it).
  const std::string& operator[](size_t n) const {
    if (n < entries_.size() && (entries_[n].own || entries_[n].length > 0)) return Own(entries_[n]);
    return Unplaced(n);
  }

  // The loaded text that lines can be views of: `bytes` replaces any earlier one (a line still viewing that is
  // built first). Returns it as stored; its bytes stay where they are until the store is reset, moved or given
  // another text.
  std::string_view AdoptText(std::string bytes);
  // Line n becomes the run `line` of the adopted text, as a view (a run outside it is copied into a string).
  void PlaceView(size_t n, std::string_view line);
  // The adopted text.
  std::string_view Text() const { return text_; }

  // `count` empty lines at `at`; lines at to last - count move down `count` places and lines last - count + 1
  // to last go. A step records it as one change, whatever the number of lines moved.
  void InsertEmpty(size_t at, size_t last, size_t count = 1);
  // Lines at to at + count - 1 go; lines at + count to last move up `count` places and lines last - count + 1
  // to last are empty. A step records it as one change holding the lines that went.
  void Remove(size_t at, size_t last, size_t count = 1);

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  // The recorder of the open step, told before each change (none: nothing is recorded). A copy has none, and
  // a store given a copy of another has none either (a copied document has no steps).
  void Record(StepRecorder* recorder) { recorder_ = recorder; }
  StepRecorder* Recorder() const { return recorder_; }
  // Exchanges every line and the loaded text with `other`, unrecorded; the recorders stay where they are.
  void SwapContent(LineStore& other) noexcept;
  // The bytes the lines hold: the loaded text, the built lines and the entries.
  size_t HeldBytes() const;

  // Every line, 0 to capacity.
  operator std::vector<std::string>() const;
  friend bool operator==(const LineStore& a, const std::vector<std::string>& b);

 private:
  struct Entry {
    std::unique_ptr<std::string> own;  // the line built: its own string, which never moves
    uint32_t offset = 0;               // else the line is text_[offset, offset + length)
    uint32_t length = 0;
  };

  std::string& Build(size_t n) { return Own(Place(n)); }
  // Tells the recorder that line n may change.
  void Touching(size_t n);
  // Places lines up to n (empty), std::out_of_range past the capacity.
  Entry& Place(size_t n);
  // The line of `e`, built first if it is a view. Const for the const operator[]: building changes how a line is
  // held, never what it reads.
  std::string& Own(Entry& e) const;
  const std::string& Unplaced(size_t n) const;

  mutable std::vector<Entry> entries_;  // lines 0 to built() - 1; its capacity is size_
  size_t size_ = 0;
  std::string text_;    // the loaded file's bytes, kept while the document is (views of built lines stay good)
  std::string empty_;   // what a line not placed reads as
  StepRecorder* recorder_ = nullptr;
};

// A position in a LineStore: line n, built when it is dereferenced (as operator[]).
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

// A run of lines read in place, none built: of a LineStore, or of strings. Valid while those lines are unchanged.
class LineRange {
 public:
  LineRange() = default;
  LineRange(const LineStore& store, size_t first, size_t count) : store_(&store), first_(first), count_(count) {}
  explicit LineRange(std::span<const std::string> strings) : strings_(strings.data()), count_(strings.size()) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t i) const {
    return store_ ? store_->View(first_ + i) : std::string_view(strings_[first_ + i]);
  }
  // The first `count` lines of the run.
  LineRange first(size_t count) const {
    LineRange r = *this;
    r.count_ = count < count_ ? count : count_;
    return r;
  }

 private:
  const LineStore* store_ = nullptr;
  const std::string* strings_ = nullptr;
  size_t first_ = 0;
  size_t count_ = 0;
};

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

// Lines 1 to capacity; lines[0] is never used. Lines 1 to lineCount are the text, every later line is empty.
// A line holds CP437 characters and embedded effect codes, never a line end.
struct Document {
  LineStore lines;
  int lineCount = 1;
  int capacity = 0;
  UndoHistory undo;  // the steps that can be undone and redone
};

// Empties the document and gives it `capacity` lines.
void AllocateDocument(Document& doc, int capacity);
// An empty line after line n; the lines after it move down one place in the array. False when full.
bool InsertLineAfter(Document& doc, int n);
// Line n goes; the lines after it move up one place. The last line of a one-line document is emptied.
void RemoveLine(Document& doc, int n);


}  // namespace tarvex
