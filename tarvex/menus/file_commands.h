// Documents as DOS text files: loading and saving.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvex/frame/program.h"

namespace tarvex {

// The lines of a document file.
std::vector<std::string> DocumentLines(std::string_view bytes);
// The file form of lines 1 to lineCount: each line and CR LF; with `plainText` each line's visible text.
std::string DocumentFileBytes(const Document& doc, bool plainText);

// Replaces the document with the file's lines ("Error trying to load file " on a failure; the lines read
// before it stay) and repaints the window.
void LoadText(Program& p, const std::string& name);
// Writes the document; false (after "Error trying to save file ") when the file could not be written.
bool SaveText(Program& p, const std::string& name);
// As SaveText, with every embedded effect code left out.
bool AsciiSave(Program& p, const std::string& name);

}  // namespace tarvex
