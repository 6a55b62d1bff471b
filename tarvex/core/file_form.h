// How a document's file holds its text: the document's own bytes with CR LF line ends (DOS text), or UTF-8, every
// byte through the text table of code page 437, with the line ends and byte order mark the file was read with.
// And the setting that chooses between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform/environment.h"

namespace tarvex {

// The byte that ends a DOS text file: what follows it is not read.
inline constexpr char kEndOfFile = 26;

// What ends the lines of a UTF-8 file: the first line end it was read with.
enum class LineEnd : uint8_t { CrLf, Lf, Cr };

struct FileForm {
  bool utf8 = false;                // the characters as UTF-8; else the document's bytes, each line with CR LF
  LineEnd lineEnd = LineEnd::CrLf;  // UTF-8: the end of each line
  bool byteOrderMark = false;       // UTF-8: the file begins with the byte order mark
  bool lastLineEnded = true;        // UTF-8: the last line has its line end too
  bool operator==(const FileForm&) const = default;
};

// The environment variable of the setting: "auto" (also unset or empty), "utf-8" (or "utf8") or "cp437", in any
// case.
inline constexpr std::string_view kCharsetVariable = "TARVEX_CHARSET";
enum class Charset : uint8_t { Auto, Utf8, Cp437 };
// The setting; nullopt for a value that is none of those (the program says so, and goes on as with auto).
std::optional<Charset> CharsetSetting(const console::Environment& env);
// The setting, auto for a value that is none.
Charset CharsetOf(const console::Environment& env);

// The form of a document that no file gave: DOS text, or under utf-8 UTF-8 with LF.
FileForm NewDocumentForm(Charset charset);
// "DOS text, CR LF", "UTF-8, LF", "UTF-8, CR LF, BOM", ...: at most 20 characters.
std::string FormName(const FileForm& form);

// A file's bytes as the document text they hold and the form that gives them back.
struct FileText {
  FileForm form;      // utf8 and byteOrderMark; the line ends are the line reader's to tell
  std::string bytes;  // the text as CP437 bytes, without the byte order mark
  // A UTF-8 file with a character that no byte stands for: that character, and `bytes` holds the text before it.
  std::optional<char32_t> unplaced;
};

// How the bytes of a file came in: the whole file, or broken off where a read failed part of the way.
enum class ReadEnd : uint8_t { Whole, BrokenOff };
// How a file is read. Under auto: as UTF-8 when it begins with the byte order mark, or when it is UTF-8 and holds
// a character of more than one byte; under utf-8: when it is UTF-8 at all; under cp437 never. Whatever is not read
// as UTF-8 is read as its bytes, so that no byte is lost. Broken off, a character cut short at the end is left
// out.
FileText ReadFileText(std::string bytes, Charset charset, ReadEnd end);

// Appends `line` (CP437 bytes) in the file form: as UTF-8, or as it is.
void AppendInForm(std::string& out, std::string_view line, const FileForm& form);
// The line end of the form.
std::string_view LineEndOf(const FileForm& form);

}  // namespace tarvex
