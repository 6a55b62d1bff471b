/*
 * Connects the front end's records to the menu tree.
 */
#include "tarvex3/menu_command.h"

#include "tarvex3/menu_tree.h"

namespace tarvex3 {

void BuildMenus(FrontEnd& fe) { BuildMenuTree(fe.menus, fe.colours); }

uint16_t MenuCommand(FrontEnd& fe, bool blockMarked, bool& wordWrap, bool& autoIndent, bool& effectsOption,
                     bool& justification, bool& autoSave) {
  // The pointers must stand in the order of the Toggle entries' option numbers, 0 for Wordwrap to
  // 4 for autoSave.
  MenuRun run{PopupIo{fe.windows, fe.con, fe.keyboard, fe.menus.hotLetterFound},
              fe.menus,
              blockMarked,
              {&wordWrap, &autoIndent, &effectsOption, &justification, &autoSave}};
  return RunMenuTree(run);
}

}  // namespace tarvex3
