/*
 * Checks a file against its remembered DiskCopy, metadata before content, and refreshes the
 * session's copies after a save.
 */
#include "tarvex/menus/disk_copy.h"

namespace tarvex {

Fingerprint ContentFingerprint(std::string_view bytes) {
  Fingerprinter fingerprint;
  fingerprint.Add(bytes);
  return fingerprint.Result();
}

bool ChangedSince(const DiskCopy& known, const std::string& name) {
  const console::FileInfo now = console::LookUp(name);
  if (now.failure != 0) return false;
  // Matching metadata settles it without reading the file.
  if (console::Unchanged(known.info, now)) return false;
  if (known.info.failure != 0) return true;  // there was none, and now there is
  std::string bytes;
  if (console::ReadWholeFile(name, bytes) != 0) return true;
  return ContentFingerprint(bytes) != known.content;
}

std::array<OwnFile, 2> OwnFiles(Session& s) {
  // The pointers lead into `s`, which must outlive the result.
  return {{{&s.ownFile, &s.ownFileCopy}, {&s.ownPlainFile, &s.ownPlainFileCopy}}};
}

void NoteOwnFilesWritten(Program& p, const DiskCopy& copy) {
  for (const OwnFile& own : OwnFiles(p.session)) {
    // Both names may mean one file, so the loop goes on after a match.
    if (!own.name->empty() && console::SameFile(console::LookUp(*own.name), copy.info)) *own.copy = copy;
  }
}

}  // namespace tarvex
