#include "tarvex/menus/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "console/platform/files.h"
#include "console/pure/failure.h"
#include "console/pure/utf8_text.h"
#include "tarvex/core/changes.h"
#include "tarvex/core/effect_text.h"
#include "tarvex/core/messages.h"
#include "tarvex/editing/line_ops.h"
#include "tarvex/menus/disk_copy.h"
#include "tarvex/menus/document_lock.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr std::string_view kCrLf = "\r\n";

// Passes the bytes on and takes their fingerprint on the way.
class FingerprintingSink final : public console::ByteSink {
 public:
  explicit FingerprintingSink(console::ByteSink& out) : out_(out) {}
  void Put(std::string_view bytes) override {
    fingerprint_.Add(bytes);
    out_.Put(bytes);
  }
  Fingerprint Result() const { return fingerprint_.Result(); }

 private:
  console::ByteSink& out_;
  Fingerprinter fingerprint_;
};

// Writes the document; `written` gets the file as written.
bool Save(Program& p, const std::string& name, EffectCodes codes, DiskCopy& written) {
  return RunFileOperation(p, msg::kSaveFile, [&] {
    const size_t count = static_cast<size_t>(std::max(p.doc.lineCount, 0));
    const LineRange lines(p.doc.lines, 1, count);
    const int failure = console::ReplaceFile(
        name,
        [&](console::ByteSink& out) {
          FingerprintingSink tee(out);
          PutDocumentLines(tee, lines, codes, p.session.form);
          written.content = tee.Result();
        },
        &written.info);
    if (failure != 0) throw console::Failure(failure);
  });
}

// The question a save under `name` asks before it replaces what is there; empty for none. None for a name where
// no regular file is (a new name; whatever else is there the save itself refuses), nor for the document's own
// file, however it is named, as long as no one else has changed it since; else whether to replace it.
std::string_view SaveQuestion(Program& p, const std::string& name) {
  const console::FileInfo target = console::LookUp(name);
  if (target.failure != 0 || !target.regular) return {};
  for (const OwnFile& own : OwnFiles(p.session)) {
    if (!own.name->empty() && console::SameFile(target, console::LookUp(*own.name)))
      return ChangedSince(*own.copy, name) ? msg::kChangedOnDisk : std::string_view();
  }
  return msg::kOverwrite;
}

// The first `byte` in `bytes` at or after `from`, or bytes.size().
size_t Find(std::string_view bytes, char byte, size_t from) {
  if (from >= bytes.size()) return bytes.size();
  const void* at = std::memchr(bytes.data() + from, byte, bytes.size() - from);
  return at == nullptr ? bytes.size() : static_cast<size_t>(static_cast<const char*>(at) - bytes.data());
}

// Line 1 reaches the left margin, so that the cursor can stand there; the cursor goes to the margin.
void PadFirstLine(Program& p) {
  std::string& first = p.doc.lines[1];
  const int visible = static_cast<int>(VisibleText(first).size());
  if (visible < p.settings.leftMargin)
    AppendText(first, std::string(static_cast<size_t>(p.settings.leftMargin - 1 - visible), ' '));
  p.cursor.cursorPos = ColumnToPosition(first, p.settings.leftMargin);
}

// Whether the reader stopped with lines of the file left unread.
enum class LinesLeft : uint8_t { None, Unread };

// The line ends the reader met, into the form of a UTF-8 file: the first one, and whether the last line read had
// one (with lines left unread, it had).
void TakeLineEnds(FileForm& form, const DocumentLineReader& reader, LinesLeft left) {
  if (!form.utf8) return;
  if (reader.FirstEnd()) form.lineEnd = *reader.FirstEnd();
  form.lastLineEnded = left == LinesLeft::Unread || reader.End().has_value();
}

// A UTF-8 file has no end-of-file byte; in DOS text the byte 26 ends it.
EndOfFileByte EndOfFileByteOf(const FileForm& form) {
  return form.utf8 ? EndOfFileByte::Character : EndOfFileByte::EndsFile;
}

// "Not loaded: line L, column C: U+XXXX is not in code page 437", for the character that follows `before`, the
// text read up to it. Lines and columns count as a load would: the line its line would be, the column its place
// in that line's bytes.
std::string UnplacedMessage(std::string before, char32_t cp) {
  before.push_back(' ');  // where the character would be
  DocumentLineReader reader(before, EndOfFileByte::Character);
  size_t line = 0;
  std::string_view last;
  for (std::string_view text; reader.Next(text);) {
    ++line;
    last = text;
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  return std::string(msg::kUnplacedHead) + std::to_string(line) + std::string(msg::kUnplacedColumn) +
         std::to_string(last.size()) + std::string(msg::kUnplacedCharacter) + code + std::string(msg::kUnplacedTail);
}

// The file as LoadText reads it, before anything changes: its bytes, what of them a failure left, and their text.
struct FileRead {
  int failure = 0;
  DiskCopy copy;
  FileText text;
};
FileRead ReadForLoading(const std::string& name, Charset charset) {
  FileRead read;
  std::string bytes;
  try {
    read.failure = console::ReadWholeFile(name, bytes, &read.copy.info);
    if (read.failure == 0) read.copy.content = ContentFingerprint(bytes);
    read.text = ReadFileText(std::move(bytes), charset, read.failure != 0 ? ReadEnd::BrokenOff : ReadEnd::Whole);
  } catch (const std::bad_alloc&) {
    read.failure = console::failure::kOutOfMemory;
    read.text = FileText{.form = NewDocumentForm(charset), .bytes = {}, .unplaced = std::nullopt};
  }
  return read;
}

}  // namespace

DocumentLineReader::DocumentLineReader(std::string_view bytes, EndOfFileByte endOfFileByte)
    : bytes_(endOfFileByte == EndOfFileByte::EndsFile ? bytes.substr(0, Find(bytes, kEndOfFile, 0)) : bytes),
      nextCR_(Find(bytes_, kCR, 0)),
      nextLF_(Find(bytes_, kLF, 0)) {}

size_t DocumentLineReader::NextLineEnd(size_t from) {
  if (nextCR_ < from) nextCR_ = Find(bytes_, kCR, from);
  if (nextLF_ < from) nextLF_ = Find(bytes_, kLF, from);
  return std::min(nextCR_, nextLF_);
}

bool DocumentLineReader::Next(std::string_view& line) {
  const size_t size = bytes_.size();
  if (pos_ >= size) return false;
  const size_t start = pos_;
  size_t scan = start;
  size_t counted = start;  // the markers before it are counted in `markers`
  size_t markers = 0;
  for (;;) {
    const size_t end = NextLineEnd(scan);
    if (end == size) {
      line = bytes_.substr(start);  // the last line, without a line end
      pos_ = size;
      end_.reset();
      return true;
    }
    // Code bytes 13 (elite off) and 10 (superscript on) are line-end bytes: inside a code, that is right after
    // an opening marker and right before a marker, such a byte belongs to the line.
    if (end > start && bytes_[end - 1] == kEffectMarker && end + 1 < size && bytes_[end + 1] == kEffectMarker) {
      markers += static_cast<size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(counted),
                                                bytes_.begin() + static_cast<std::ptrdiff_t>(end), kEffectMarker));
      counted = end;
      if (markers % 2 == 1) {
        scan = end + 1;
        continue;
      }
    }
    line = bytes_.substr(start, end - start);
    pos_ = end + 1;
    end_ = bytes_[end] == kLF ? LineEnd::Lf : LineEnd::Cr;
    if (bytes_[end] == kCR && pos_ < size && bytes_[pos_] == kLF) {
      ++pos_;
      end_ = LineEnd::CrLf;
    }
    if (!firstEnd_)
      firstEnd_ = end_;
    else if (*firstEnd_ != *end_)
      mixedEnds_ = true;
    return true;
  }
}

std::vector<std::string> DocumentLines(std::string_view bytes) {
  std::vector<std::string> lines;
  DocumentLineReader reader(bytes);
  for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  return lines;
}

DocumentFile ReadDocumentFile(std::string bytes, Charset charset) {
  DocumentFile file;
  FileText text = ReadFileText(std::move(bytes), charset, ReadEnd::Whole);
  file.form = text.form;
  if (text.unplaced) {
    file.refusal = UnplacedMessage(std::move(text.bytes), *text.unplaced);
    return file;
  }
  DocumentLineReader reader(text.bytes, EndOfFileByteOf(text.form));
  for (std::string_view line; reader.Next(line);) file.lines.emplace_back(line);
  TakeLineEnds(file.form, reader, LinesLeft::None);
  file.mixedEnds = reader.MixedEnds();
  return file;
}

void PutDocumentLines(console::ByteSink& out, const LineRange& lines, EffectCodes codes, const FileForm& form) {
  const bool plainText = codes == EffectCodes::LeftOut;
  const std::string_view lineEnd = LineEndOf(form);
  if (form.utf8 && form.byteOrderMark) out.Put(console::kByteOrderMark);
  std::string converted;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    std::string visible;
    const std::string_view text = plainText ? std::string_view(visible = VisibleText(line)) : line;
    if (form.utf8) {
      converted.clear();
      AppendInForm(converted, text, form);
      out.Put(converted);
    } else {
      out.Put(text);
    }
    // An empty last line keeps its end: without it, it would not be read back.
    if (n + 1 == lines.size() && form.utf8 && !form.lastLineEnded && !text.empty()) break;
    // A lone CR or LF between a code left open at the end of a line and a marker at the start of the next would
    // read back as the code byte 13 or 10 inside a code (a file with mixed line ends, or lines from elsewhere):
    // there the line end is CR LF, which never reads as a code byte.
    const bool openAtTheEnd = !plainText && lineEnd.size() == 1 && n + 1 < lines.size() &&
                              text.ends_with(kEffectMarker) && lines[n + 1].starts_with(kEffectMarker) &&
                              std::count(text.begin(), text.end(), kEffectMarker) % 2 == 1;
    out.Put(openAtTheEnd ? kCrLf : lineEnd);
  }
}

std::string DocumentBytes(const LineRange& lines, EffectCodes codes, const FileForm& form) {
  // Takes the bytes into a string.
  class StringSink final : public console::ByteSink {
   public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Put(std::string_view bytes) override { out_.append(bytes); }

   private:
    std::string& out_;
  };
  std::string bytes;
  StringSink out(bytes);
  PutDocumentLines(out, lines, codes, form);
  return bytes;
}

bool LoadText(Program& p, const std::string& name) {
  // The file is read and its characters taken in before anything changes: a UTF-8 file that cannot be taken in
  // whole is not loaded at all.
  FileRead read = ReadForLoading(name, CharsetOf(p.env));
  if (read.text.unplaced) {
    ErrorBox(p, UnplacedMessage(std::move(read.text.bytes), *read.text.unplaced));
    return true;
  }
  if (!MoveDocumentLock(p, name, WhenHeld::Ask)) return false;
  AllocateDocument(p.doc, p.settings.capacity);
  CursorToDocumentStart(p);
  // Until the file is read in full, no file is the document's own.
  p.session.ownFile.clear();
  p.session.ownPlainFile.clear();
  p.session.form = read.text.form;

  int stored = 0;
  const bool whole = RunFileOperation(p, msg::kLoadFile, [&] {
    // What was read before a failure stays in the document. The document keeps the file's text and each line
    // is a view of its run of it until it is edited; of the lines past the capacity only the first is looked
    // for.
    DocumentLineReader reader(p.doc.lines.AdoptText(std::move(read.text.bytes)), EndOfFileByteOf(p.session.form));
    LinesLeft left = LinesLeft::None;
    for (std::string_view line; reader.Next(line);) {
      if (stored == p.doc.capacity) {
        left = LinesLeft::Unread;
        break;
      }
      p.doc.lines.PlaceView(static_cast<size_t>(stored) + 1, line);
      ++stored;
    }
    TakeLineEnds(p.session.form, reader, left);
    if (read.failure != 0) throw console::Failure(read.failure);
    // At least one line must be read: an empty file is a read past its end.
    if (stored == 0 && left == LinesLeft::None) throw console::Failure(console::failure::kReadError);
    if (left == LinesLeft::Unread) throw console::Failure(console::failure::kRangeError);
    PadFirstLine(p);
  });
  p.doc.lineCount = std::max(stored, 1);
  NoteDocumentStored(p, name);
  if (whole) {
    p.session.ownFile = name;
    p.session.ownFileCopy = read.copy;
  }
  RefreshLine(p, Repaint::Window);
  if (whole && p.session.form.utf8) ShowNotice(p, std::string(msg::kReadAsHead) + FormName(p.session.form));
  return true;
}

void LoadStartDocument(Program& p, const std::string& name) {
  if (console::LookUp(name).failure != console::failure::kFileNotFound) {
    LoadText(p, name);
    return;
  }
  // A new file: the document is empty and has its name; nothing on disk is its own yet. Another program that
  // has the same new name open is asked about all the same.
  if (!MoveDocumentLock(p, name, WhenHeld::Ask)) return;
  AllocateDocument(p.doc, p.settings.capacity);
  CursorToDocumentStart(p);
  p.session.ownFile.clear();
  p.session.ownPlainFile.clear();
  p.session.form = NewDocumentForm(CharsetOf(p.env));
  NoteDocumentStored(p, name);
  RefreshLine(p, Repaint::Window);
  ShowNotice(p, msg::kNewFile);
}

bool SaveText(Program& p, const std::string& name) {
  DiskCopy written;
  if (!Save(p, name, EffectCodes::Kept, written)) return false;
  NoteDocumentStored(p, name);
  p.session.ownFile = name;
  NoteOwnFilesWritten(p, written);
  MoveDocumentLock(p, name, WhenHeld::Proceed);
  return true;
}

bool AsciiSave(Program& p, const std::string& name) {
  DiskCopy written;
  if (!Save(p, name, EffectCodes::LeftOut, written)) return false;
  p.session.ownPlainFile = name;
  NoteOwnFilesWritten(p, written);
  return true;
}

SaveOutcome SaveAsking(Program& p, const std::string& name, EffectCodes codes) {
  const bool plainText = codes == EffectCodes::LeftOut;
  const EntryKind kind = plainText ? EntryKind::AsciiSave : EntryKind::SaveText;
  const std::string_view question = SaveQuestion(p, name);
  if (!question.empty() && QuestionBox(p, kind, question) != Answer::Yes) return SaveOutcome::Declined;
  const bool saved = plainText ? AsciiSave(p, name) : SaveText(p, name);
  return saved ? SaveOutcome::Saved : SaveOutcome::Failed;
}

}  // namespace tarvex
