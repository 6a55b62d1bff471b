// Telling whether someone else has written a file since this program last read or wrote it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/platform/files.h"
#include "tarvex/core/fingerprint.h"
#include "tarvex/core/program.h"

namespace tarvex {

// The fingerprint of a file's bytes, as DiskCopy keeps it.
Fingerprint ContentFingerprint(std::string_view bytes);

// The file `name` names is not what this program last read or wrote as `known`: it differs in its size, time or
// identity and then in its bytes as well (a file only touched, or put back as it was, has not changed). A file
// that is not there has nothing to lose; one that cannot be read counts as changed.
bool ChangedSince(const DiskCopy& known, const std::string& name);

// The document's own files (Session::ownFile and ownPlainFile), each with what this program last read or wrote
// there.
struct OwnFile {
  std::string* name;
  DiskCopy* copy;
};
std::array<OwnFile, 2> OwnFiles(Session& s);

// After the document's own files were written as `copy`: each of them that is that file knows it so.
void NoteOwnFilesWritten(Program& p, const DiskCopy& copy);

}  // namespace tarvex
