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
  if (console::Unchanged(known.info, now)) return false;
  if (known.info.failure != 0) return true;  // there was none, and now there is
  std::string bytes;
  if (console::ReadWholeFile(name, bytes) != 0) return true;
  return ContentFingerprint(bytes) != known.content;
}

void NoteOwnFilesWritten(Program& p, const DiskCopy& copy) {
  Session& s = p.session;
  for (auto [name, known] : {std::pair{&s.ownFile, &s.ownFileCopy}, std::pair{&s.ownPlainFile, &s.ownPlainFileCopy}}) {
    if (!name->empty() && console::SameFile(console::LookUp(*name), copy.info)) *known = copy;
  }
}

}  // namespace tarvex
