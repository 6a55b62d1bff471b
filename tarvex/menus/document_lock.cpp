#include "tarvex/menus/document_lock.h"


#include "console/platform/edit_lock.h"
#include "tarvex/core/messages.h"
#include "tarvex/screen/dialogs.h"

namespace tarvex {

namespace {

// "Being edited by USER@HOST (pid N). Open anyway? Y/N", fitted to the entry box: a host shows up to its first
// dot, and a name still too long is cut, its last character a "~".
std::string InUseQuestion(const console::LockOwner& holder) {
  const std::string pid = std::to_string(holder.pid);
  const size_t room =
      static_cast<size_t>(kEntryWidth) - msg::kInUseHead.size() - msg::kInUsePid.size() - pid.size() -
      msg::kInUseTail.size();
  std::string who = holder.user + "@" + holder.host;
  if (who.size() > room) who = holder.user + "@" + holder.host.substr(0, holder.host.find('.'));
  if (who.size() > room) who = who.substr(0, room - 1) + "~";
  return std::string(msg::kInUseHead) + who + std::string(msg::kInUsePid) + pid + std::string(msg::kInUseTail);
}

}  // namespace

bool MoveDocumentLock(Program& p, const std::string& name, WhenHeld whenHeld) {
  const std::string path = console::LockPathFor(name, kLockSuffix);
  if (!path.empty() && path == p.session.lock.path) return true;  // the file this program has open already
  console::LockAttempt attempt = console::TakeLock(path, console::ThisProcess());
  if (attempt.state == console::LockState::HeldByOther && whenHeld == WhenHeld::Ask) {
    const std::string question = attempt.holder ? InUseQuestion(*attempt.holder) : std::string(msg::kInUseUnknown);
    if (QuestionBox(p, EntryKind::LoadText, question) != Answer::Yes) return false;
  }
  console::ReleaseLock(p.session.lock);
  if (attempt.state == console::LockState::Taken) p.session.lock = attempt.lock;
  return true;
}

void ReleaseDocumentLock(Program& p) { console::ReleaseLock(p.session.lock); }

}  // namespace tarvex
