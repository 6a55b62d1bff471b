#include "tarvex/menus/file_menu.h"

#include <array>
#include <string_view>

#include "tarvex/core/changes.h"
#include "tarvex/core/config.h"
#include "tarvex/core/messages.h"
#include "tarvex/menus/file_commands.h"
#include "tarvex/screen/dialogs.h"
#include "tarvex/screen/error_box.h"
#include "tarvex/screen/menu.h"
#include "tarvex/screen/screen_layout.h"

namespace tarvex {

namespace {

constexpr std::array<std::string_view, 3> kFileItems = {"Load text", "Save text", "ASCII Save "};
constexpr MenuSpec kFileMenu{" File ", kFileItems, "LSA"};

// Runs a command of the File menu under the name its box gave; false when nothing was done and the File menu
// is to come back.
using RunUnder = bool (*)(Program&, const std::string&);

// Declined when another program has the file open and the question was answered N.
bool Load(Program& p, const std::string& name) { return LoadText(p, name); }

bool Save(Program& p, const std::string& name) {
  return SaveAsking(p, name, EffectCodes::Kept) != SaveOutcome::Declined;
}
bool Plain(Program& p, const std::string& name) {
  return SaveAsking(p, name, EffectCodes::LeftOut) != SaveOutcome::Declined;
}

struct FileCommand {
  EntryKind kind;
  RunUnder run;
  bool discardsTheDocument;
};

// Indexed by the File menu item.
constexpr std::array<FileCommand, 3> kFileCommands = {{
    {EntryKind::LoadText, Load, true},
    {EntryKind::SaveText, Save, false},
    {EntryKind::AsciiSave, Plain, false},
}};
static_assert(kFileCommands.size() == kFileItems.size());

// Before a command that discards a document with changes: Y saves them under the current name (the Save box
// asks for one when there is none), N lets them go, ESC keeps them. True when the command may go on: nothing
// is lost either way, since a save that is declined or fails stops it.
bool ChangesDealtWith(Program& p) {
  if (!DocumentModified(p)) return true;
  switch (QuestionBox(p, EntryKind::LoadText, msg::kSaveFirst)) {
    case Answer::No: return true;
    case Answer::Escape: return false;
    case Answer::Yes: break;
  }
  if (p.session.loadName.empty()) {
    EntryResult name = TextEntryBox(p, EntryKind::SaveText, "");
    p.session.loadName = name.text;
    if (name.cancelled) return false;
  }
  return SaveAsking(p, p.session.loadName, EffectCodes::Kept) == SaveOutcome::Saved;
}

}  // namespace

void FileMenu(Program& p) {
  if (p.modes.mode == kLineMode) {
    ErrorBox(p, msg::kWrongMode);
    p.menus.submenuFlag = true;
    return;
  }
  const Box& box = kOptionsDialogBox;
  InBox(p, box, Colours::Dialog, [&] {
    for (bool again = false;; again = true) {
      if (again) DrawBox(p, box, Colours::Dialog);  // drawn afresh each time the menu comes back
      int choice = ShowMenu(p, box, p.menus.Of(MenuId::File), kFileMenu, Colours::Dialog);
      if (choice == 0) {
        p.menus.submenuFlag = true;
        break;
      }
      const FileCommand& command = kFileCommands[static_cast<size_t>(choice - 1)];
      // Asked before the name box: its result becomes the current name, which the changes are saved under.
      if (command.discardsTheDocument && !ChangesDealtWith(p)) continue;
      EntryResult name = TextEntryBox(p, command.kind, p.session.loadName);
      p.session.loadName = name.text;
      if (name.cancelled) continue;  // the File menu again
      if (!command.run(p, name.text)) continue;
      break;
    }
  });
}

void LoadConfigCommand(Program& p) {
  EntryResult path = TextEntryBox(p, EntryKind::ConfigFile, p.settings.configPath);
  p.settings.configPath = path.text;
  if (path.cancelled) return;
  RunFileOperation(p, msg::kReadConfig, [&] { ReadConfiguration(p, p.settings.configPath); });
  DrawScreen(p);
  RefreshLine(p, Repaint::Window);
}

}  // namespace tarvex
