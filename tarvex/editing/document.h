// The document in memory and the cursor on it.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

// Lines 1 to capacity; lines[0] is never used. Lines 1 to lineCount are the text, every later line is empty.
// A line holds CP437 characters and embedded effect codes, never a line end.
struct Document {
  std::vector<std::string> lines;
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
