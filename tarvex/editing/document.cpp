/*
 * Keeps the text as a 1-based array of lines and shifts later lines by moving their strings, not
 * copying them.
 */
#include "tarvex/editing/document.h"

#include <algorithm>

namespace tarvex {

void AllocateDocument(Document& doc, int capacity) {
  doc.lines.assign(static_cast<size_t>(capacity) + 1, std::string());
  doc.capacity = capacity;
  doc.lineCount = 1;
}

bool InsertLineAfter(Document& doc, int n) {
  if (doc.lineCount >= doc.capacity) return false;
  auto first = doc.lines.begin() + (n + 1);
  auto last = doc.lines.begin() + (doc.lineCount + 1);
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
  auto at = doc.lines.begin() + n;
  auto last = doc.lines.begin() + (doc.lineCount + 1);
  std::move(at + 1, last, at);
  (last - 1)->clear();
  --doc.lineCount;
}

}  // namespace tarvex
