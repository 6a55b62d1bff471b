// The records of one run of tarvex, and the context that hands them to every procedure.
//
// Each record is created once, by main or by a test, in a fixed order; Program holds references only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/platform/edit_lock.h"
#include "console/platform/environment.h"
#include "console/platform/files.h"
#include "console/platform/printer.h"
#include "console/pure/console.h"
#include "tarvex/core/block_state.h"
#include "tarvex/core/document.h"
#include "tarvex/core/file_form.h"
#include "tarvex/core/fingerprint.h"
#include "tarvex/core/printer_state.h"
#include "tarvex/core/search_settings.h"
#include "tarvex/core/settings.h"

namespace tarvex {

enum Mode { kLineMode = 1, kFileMode = 2, kScreenMode = 3 };

struct ModeState {
  int mode = kScreenMode;
  int windowTop = 4;
  int windowRows = 19;
};

// A file as this program last read or wrote it, to tell from it a change that someone else has made since.
struct DiskCopy {
  console::FileInfo info;  // as it was opened to be read, or once written (with a failure: none known)
  Fingerprint content;     // of its bytes, as read or written
};

// The document set aside while Line mode is active.
struct SavedDocument {
  std::vector<std::string> lines;  // lines 1 to count, at index 0 to count - 1
  int count = 0;
};

struct Session {
  std::string loadName;                       // the file for Load text and the default for Save
  // How Save text and ASCII Save write the document: the form its file was read in, or for a document no file
  // gave, the one the setting gives new documents.
  FileForm form;
  std::optional<SavedDocument> savedDocument;
  bool quit = false;                          // the quit dialogue ended the program
  // The fingerprint of the document as it was last loaded or saved, in the form that tells changes
  // (changes.h), and the name of that file; before the first load or save the fingerprint of a document
  // without text (zero: an empty document then counts as unchanged) and no name.
  Fingerprint storedFingerprint;
  std::string storedName;
  // The files a save may replace without a question: the one the document was last loaded from in full or
  // saved to by Save text, and the one ASCII Save last wrote it to; empty for none.
  std::string ownFile;
  std::string ownPlainFile;
  // Those two files as this program last read or wrote them: a save over one that someone else has changed
  // since asks first.
  DiskCopy ownFileCopy;
  DiskCopy ownPlainFileCopy;
  // The lock file beside the document's file while this program has it open (none when its path is empty).
  console::HeldLock lock;
  // The width of the short notice on row 2 that the next key takes away; 0 while none is shown.
  int noticeWidth = 0;
};

// Every menu of the program; each remembers the item chosen or highlighted last.
enum class MenuId { Main, Fonts, OnOff, Printer, Options, Print, Ports, File, Mode, PrintWindow, Search, Block, Count };

struct MenuState {
  std::array<int, static_cast<size_t>(MenuId::Count)> selection{};  // 0 until the menu first opens
  bool mainMenuFlag = false;  // a submenu asks for the main menu to be shown again
  bool submenuFlag = false;   // a command asks for its second-level menu to be shown again
  int& Of(MenuId id) { return selection[static_cast<size_t>(id)]; }
};

// The colours that text written now appears in (set by DrawBox and the drawing operations).
struct Pen {
  uint8_t attr = 0x07;
};

struct Program {
  console::Console& con;
  const console::Environment& env;
  console::PrinterChannel& printer;
  Settings& settings;
  ModeState& modes;
  Document& doc;
  Cursor& cursor;
  BlockState& block;
  SearchSettings& search;
  PrinterState& printerState;
  Session& session;
  MenuState& menus;
  Pen& pen;
};

}  // namespace tarvex
