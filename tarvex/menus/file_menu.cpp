/*
 * Runs the dialogs that take a file name and act on it, for documents and for the configuration. A
 * File menu choice indexes a table that pairs the kind of name box with the function to run. The
 * text left in a name box is stored in the program state even after ESC and goes into the next
 * box. submenuFlag asks the pull-down menu that called FileMenu to show itself again.
 */
#include "tarvex/menus/file_menu.h"

#include <array>
#include <string_view>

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

struct FileCommand {
  EntryKind kind;
  bool (*run)(Program&, const std::string&);
};

// LoadText returns nothing, so this gives it the signature the table needs; FileMenu ignores the
// result.
bool Load(Program& p, const std::string& name) {
  LoadText(p, name);
  return true;
}

// Indexed by the File menu item.
constexpr std::array<FileCommand, 3> kFileCommands = {{
    {EntryKind::LoadText, Load},
    {EntryKind::SaveText, SaveText},
    {EntryKind::AsciiSave, AsciiSave},
}};

}  // namespace

void FileMenu(Program& p) {
  if (p.modes.mode == kLineMode) {
    ErrorBox(p, msg::kWrongMode);
    p.menus.submenuFlag = true;
    return;
  }
  while (true) {
    DrawBox(p, 8, 12, 37, 50, Colours::Dialog);
    int choice = ShowMenu(p, 9, 38, p.menus.Of(MenuId::File), kFileMenu, Colours::Dialog);
    if (choice == 0) {
      p.menus.submenuFlag = true;
      break;
    }
    // ESC (0) has left the loop above, so "Save text", choice 2, takes entry 1.
    const FileCommand& command = kFileCommands[static_cast<size_t>(choice - 1)];
    EntryResult name = TextEntryBox(p, command.kind, p.session.loadName);
    p.session.loadName = name.text;
    if (name.cancelled) continue;  // the File menu again
    command.run(p, name.text);
    break;
  }
  CloseBox(p, 8, 12, 37, 50);
}

void LoadConfigCommand(Program& p) {
  EntryResult path = TextEntryBox(p, EntryKind::ConfigFile, p.settings.configPath);
  p.settings.configPath = path.text;
  if (path.cancelled) return;
  RunFileOperation(p, msg::kReadConfig, [&] { ReadConfiguration(p, p.settings.configPath); });
  DrawScreen(p);
  RefreshLine(p, true);
}

}  // namespace tarvex
