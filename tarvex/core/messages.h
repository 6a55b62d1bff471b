// Every message the error box shows, and the questions and notices of the file commands. The trailing blanks
// of some messages are part of the text.
#pragma once

#include <string_view>

namespace tarvex::msg {

inline constexpr std::string_view kEndOfLineMode1 = "End of line in mode 1";
inline constexpr std::string_view kLineTooLong = "Line too long";
inline constexpr std::string_view kNoWindowInScreenMode = "No window in screen mode";
inline constexpr std::string_view kTopMarginTooLarge = "Top margin too large";
inline constexpr std::string_view kTooManyTextLines = "Too many text lines on page";
inline constexpr std::string_view kWrongMode = "Wrong mode for this option";
inline constexpr std::string_view kNullSearch = "Cannot search for null string";
inline constexpr std::string_view kPhraseSearch = "Cannot search for phrases";
inline constexpr std::string_view kBlockTooLarge = "Block too large ";
inline constexpr std::string_view kReadConfig = "Error trying to read VARN.CFG ";
inline constexpr std::string_view kLoadFile = "Error trying to load file ";
inline constexpr std::string_view kSaveFile = "Error trying to save file ";
inline constexpr std::string_view kReadMacroLibrary = "Error trying to read VARN.MAC ";
inline constexpr std::string_view kDocumentFull = "Document full";
// The general trap: the failure number with one leading blank goes between the two.
inline constexpr std::string_view kUndocumentedHead = "UNDOCUMENTED ERROR ";
inline constexpr std::string_view kUndocumentedTail = " write to me! ";

// Asked before a save replaces a file that exists and is not the document's own.
inline constexpr std::string_view kOverwrite = "File exists. Overwrite? Y/N";
// Asked before Load text discards a document with changes: Y saves them first, N discards them, ESC stays.
inline constexpr std::string_view kSaveFirst = "Save changes first? Y/N, ESC cancels";
// Asked before a save replaces the document's own file when someone else has changed it since it was loaded or
// last saved.
inline constexpr std::string_view kChangedOnDisk = "File on disk has changed. Overwrite? Y/N";
// Asked before a document is loaded from a file another running program has open: the holder (USER@HOST),
// with its process id, between head and tail; kInUseUnknown when its lock cannot be read.
inline constexpr std::string_view kInUseHead = "Being edited by ";
inline constexpr std::string_view kInUsePid = " (pid ";
inline constexpr std::string_view kInUseTail = "). Open anyway? Y/N";
inline constexpr std::string_view kInUseUnknown = "Being edited by another program. Open anyway? Y/N";
// Row 2, after start-up with a document name that names no file yet.
inline constexpr std::string_view kNewFile = "New file";
// Row 2, after a file was read as UTF-8: the head, then the form ("UTF-8, LF").
inline constexpr std::string_view kReadAsHead = "Read as ";
// A UTF-8 file with a character that code page 437 lacks is not loaded: the head, the line, the column, the
// character as U+XXXX, then the tail.
inline constexpr std::string_view kUnplacedHead = "Not loaded: line ";
inline constexpr std::string_view kUnplacedColumn = ", column ";
inline constexpr std::string_view kUnplacedCharacter = ": ";
inline constexpr std::string_view kUnplacedTail = " is not in code page 437 ";
// At start-up, when the setting of TARVEX_CHARSET is none of its values.
inline constexpr std::string_view kBadCharset = "TARVEX_CHARSET is not auto, utf-8 or cp437";

}  // namespace tarvex::msg
