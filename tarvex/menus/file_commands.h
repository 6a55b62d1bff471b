// Documents as DOS text files: loading and saving.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/files.h"
#include "tarvex/core/file_form.h"
#include "tarvex/core/program.h"

namespace tarvex {

// The byte 26 in a document file: the end of the file, as in DOS text, or a character like any other.
enum class EndOfFileByte : uint8_t { EndsFile, Character };

// The lines of a document file one after the other, each as the bytes it holds: a view into the file's bytes,
// which must outlive the reader.
class DocumentLineReader {
 public:
  explicit DocumentLineReader(std::string_view bytes, EndOfFileByte endOfFileByte = EndOfFileByte::EndsFile);
  // The next line into `line`; false after the last one.
  bool Next(std::string_view& line);
  // The end of the line Next gave last; nullopt when it had none (the last line of a file that ends without one).
  std::optional<LineEnd> End() const { return end_; }
  // The end of the first line that had one, nullopt while none had; whether the lines so far ended unalike.
  std::optional<LineEnd> FirstEnd() const { return firstEnd_; }
  bool MixedEnds() const { return mixedEnds_; }

 private:
  // The next CR or LF at or after `from` (bytes_.size() for none).
  size_t NextLineEnd(size_t from);

  std::string_view bytes_;  // up to the byte 26 that ends the file
  size_t pos_ = 0;          // where the next line begins
  size_t nextCR_ = 0;       // the first CR at or after where it was last looked for, or bytes_.size()
  size_t nextLF_ = 0;       // the same for LF
  std::optional<LineEnd> end_;
  std::optional<LineEnd> firstEnd_;
  bool mixedEnds_ = false;
};

// The lines of a document file.
std::vector<std::string> DocumentLines(std::string_view bytes);

// A document file read: its lines and the form that writes them back.
struct DocumentFile {
  FileForm form;
  std::vector<std::string> lines;
  // The line ends were not all alike (the form has the first one), so a save does not give the same bytes.
  bool mixedEnds = false;
  // Set when the file is UTF-8 with a character that code page 437 lacks: the message that names it (the
  // lines are then empty).
  std::string refusal;
};
// The file `bytes` as LoadText reads it under `charset` (without its capacity).
DocumentFile ReadDocumentFile(std::string bytes, Charset charset);

// The embedded effect codes of a document as it is written: kept (Save Text), or left out (ASCII Save).
enum class EffectCodes : uint8_t { Kept, LeftOut };
// The file form of `lines` into `out`: each line and its line end, as `form` says (for a document read from UTF-8:
// UTF-8 with the line ends and byte order mark it was read with; else the bytes and CR LF); with the codes left
// out each line's visible text.
void PutDocumentLines(console::ByteSink& out, const LineRange& lines, EffectCodes codes, const FileForm& form);
// The same, as a string.
std::string DocumentBytes(const LineRange& lines, EffectCodes codes, const FileForm& form);

// Replaces the document with the file's lines ("Error trying to load file " on a failure; the lines read
// before it stay) and repaints the window; the file's form (file_form.h) becomes the document's. A UTF-8 file
// with a character that code page 437 lacks is not loaded: a message names the first one, and the document and
// its own files stay as they are. When another running program has the file open, asks first;
// false when the answer was N or ESC, and nothing changed.
bool LoadText(Program& p, const std::string& name);
// The document named on the command line: loaded as by LoadText; a name that names no file in a directory that
// exists starts an empty document of that name, with a notice that the file is new.
void LoadStartDocument(Program& p, const std::string& name);
// Writes the document; false (after "Error trying to save file ") when the file could not be written.
bool SaveText(Program& p, const std::string& name);
// As SaveText, with every embedded effect code left out.
bool AsciiSave(Program& p, const std::string& name);

enum class SaveOutcome { Saved, Declined, Failed };
// Save text (or with the codes left out ASCII Save) as the user asks for it: a regular file that exists and is
// not the document's own (the file it was last loaded from in full or saved to), or is its own but was changed
// by someone else since, is replaced only after a question answered Y; N or ESC leave it and the document as
// they are.
SaveOutcome SaveAsking(Program& p, const std::string& name, EffectCodes codes);

}  // namespace tarvex
