#include "tarvex/editing/document.h"

namespace tarvex {

void AllocateDocument(Document& doc, int capacity) {
  doc.lines.assign(static_cast<size_t>(capacity) + 1, std::string());
  doc.capacity = capacity;
  doc.lineCount = 1;
}

}  // namespace tarvex
