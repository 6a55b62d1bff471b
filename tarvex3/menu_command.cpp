// Until the pop-up menus exist, ESC on the main screen opens nothing and chooses nothing.
#include "tarvex3/menu_command.h"

namespace tarvex3 {

void BuildMenus(FrontEnd& /*fe*/) {}

uint16_t MenuCommand(FrontEnd& /*fe*/, bool /*blockMarked*/, bool& /*wordWrap*/, bool& /*autoIndent*/,
                     bool& /*effectsOption*/, bool& /*justification*/, bool& /*autoSave*/) {
  return 0;
}

}  // namespace tarvex3
