/*
 * Detects changes by comparing fingerprints of the text instead of keeping a flag, so text that is
 * changed and then changed back counts as unmodified.
 */
#include "tarvex/core/changes.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace tarvex {

namespace {

// The line without the blanks at its end.
std::string_view Trimmed(std::string_view line) {
  // Only spaces are dropped; a tab at the end counts as text.
  const size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace

LineRange LinesThatCount(const Program& p) {
  if (p.modes.mode == kLineMode) {
    if (!p.session.savedDocument) return {};
    const SavedDocument& saved = *p.session.savedDocument;
    // A negative count becomes 0 and a too large one stops at the lines really held.
    const size_t count = std::min(saved.lines.size(), static_cast<size_t>(std::max(saved.count, 0)));
    return LineRange(std::span<const std::string>(saved.lines.data(), count));
  }
  const Document& doc = p.doc;
  if (doc.lines.size() < 2) return {};
  const size_t count = std::min(doc.lines.size() - 1, static_cast<size_t>(std::max(doc.lineCount, 0)));
  return {doc.lines, 1, count};
}

Fingerprint ComparableFingerprint(const Program& p) {
  const LineRange lines = LinesThatCount(p);
  size_t count = lines.size();
  while (count > 0 && Trimmed(lines[count - 1]).empty()) --count;
  // Must agree with the default Fingerprint of a new session, so that an empty document counts as
  // unmodified.
  if (count == 0) return {};
  // Each line with its length in front, so that no two documents give the same stream of bytes.
  Fingerprinter fingerprint;
  fingerprint.AddNumber(count);
  for (size_t n = 0; n < count; ++n) {
    const std::string_view text = Trimmed(lines[n]);
    // Without the lengths, "ab", "c" and "a", "bc" would both add the bytes "abc".
    fingerprint.AddNumber(text.size());
    fingerprint.Add(text);
  }
  return fingerprint.Result();
}

void NoteDocumentStored(Program& p, const std::string& name) {
  p.session.storedFingerprint = ComparableFingerprint(p);
  p.session.storedName = name;
}

// Reads the whole text at every call, so its cost grows with the document.
bool DocumentModified(const Program& p) { return ComparableFingerprint(p) != p.session.storedFingerprint; }

}  // namespace tarvex
