// What tells a changed document from the one last loaded or saved.
#pragma once

#include <string>

#include "tarvex/core/document.h"
#include "tarvex/core/fingerprint.h"
#include "tarvex/core/program.h"

namespace tarvex {

// The lines of the document whose changes count: in Line mode the document set aside (its typewriter lines are
// printed already), otherwise lines 1 to lineCount of the one in memory. Empty before a document is allocated.
LineRange LinesThatCount(const Program& p);

// The fingerprint of the document whose changes count, in the form that compares: each line without the
// blanks at its end, and without the empty lines at the end of the document. The main loop pads every line the
// cursor visits with margin blanks: those are nobody's work, and a document that differs only in them has
// nothing to lose. A document without text has the fingerprint zero (Session's before the first load or save).
Fingerprint ComparableFingerprint(const Program& p);

// After a load under `name` (also one that failed: what it read is the document now) or a save of the
// document as it stands: from now on the document counts as unchanged until its text differs.
void NoteDocumentStored(Program& p, const std::string& name);

// The document has changes since it was last loaded or saved (before the first one: it is not empty).
// A comparison with the fingerprint taken at load and save time, so that no command can change the text
// unnoticed.
bool DocumentModified(const Program& p);

}  // namespace tarvex
