#include "tarvex3/menu_tree.h"

#include <span>
#include <string_view>

#include "tarvex3/frontend.h"

namespace tarvex3 {

namespace {

// What choosing an entry does.
enum class Action : uint8_t {
  Code,       // returns the code `value`
  Opens,      // runs the handler of the menu `value`
  Toggle,     // switches the option `value` and chooses again
  AsksOnOff,  // asks On or Off: returns `value` for On, `value` + 1 for Off
  Answer,     // an answer of the On/Off question
  Nothing,    // chooses again
};

struct Entry {
  std::string_view text;
  char hot;
  Action action;
  uint8_t value;
};

constexpr Entry Code(std::string_view text, char hot, CommandCode code) {
  return Entry{text, hot, Action::Code, static_cast<uint8_t>(code)};
}
constexpr Entry Opens(std::string_view text, char hot, MenuId menu) {
  return Entry{text, hot, Action::Opens, static_cast<uint8_t>(menu)};
}
constexpr Entry Toggle(std::string_view text, char hot, uint8_t option) {
  return Entry{text, hot, Action::Toggle, option};
}
constexpr Entry Effect(std::string_view text, char hot, uint8_t index) {
  return Entry{text, hot, Action::AsksOnOff, static_cast<uint8_t>(kFirstEffectCode + 2 * index)};
}
constexpr Entry Answer(std::string_view text, char hot) { return Entry{text, hot, Action::Answer, 0}; }
constexpr Entry Nothing(std::string_view text, char hot) { return Entry{text, hot, Action::Nothing, 0}; }

enum class ColourGroup : uint8_t { MainMenu, SubMenu, InnerMenu };

// Values shown after the dashes of a menu's entries.
enum class Values : uint8_t {
  None,
  FileTarget,    // "block" or "file " in every entry with a dash, each time the menu opens
  OptionStates,  // "ON" or "OFF" in every option entry, at the opening and after each toggle
};

struct MenuSpec {
  std::string_view title;
  uint16_t left, top, width;
  ColourGroup colours;
  Values values;
  std::span<const Entry> entries;
};

constexpr std::array<Entry, 5> kMainEntries = {
    Opens(" File", 'F', MenuId::File),       Opens(" Edit", 'E', MenuId::Edit),
    Opens(" Options", 'O', MenuId::Options), Opens(" Printer", 'P', MenuId::Printer),
    Opens(" Misc.", 'M', MenuId::Misc),
};

constexpr std::array<Entry, 10> kFileEntries = {
    Code(" Load file", 'L', kLoadFileCode),     Code(" Save -", 'S', kSaveCode),
    Code(" Ascii save -", 'A', kAsciiSaveCode), Code(" Print -", 'P', kPrintCode),
    Code(" Wordcount -", 'W', kWordcountCode),  Code(" Copy", 'C', kCopyFileCode),
    Code(" Rename", 'R', kRenameCode),          Code(" Delete", 'D', kDeleteFileCode),
    Code(" Next", 'N', kNextFileCode),          Code(" Quit", 'Q', kQuitCode),
};

constexpr std::array<Entry, 8> kEditEntries = {
    Opens(" Block", 'B', MenuId::Block),   Code(" Search", 'S', kSearchCode),
    Code(" Replace", 'R', kReplaceCode),   Code(" Next", 'N', kSearchNextCode),
    Code(" Bookmark", 'B', kBookmarkCode), Code(" Goto", 'G', kGotoCode),
    Opens(" Delete", 'D', MenuId::Delete), Code(" Undelete", 'U', kUndeleteCode),
};

constexpr std::array<Entry, 4> kBlockEntries = {
    Code(" Mark", 'M', kMarkBlockCode), Code(" Remove", 'R', kRemoveBlockCode), Code(" Copy", 'C', kCopyBlockCode),
    Code(" Paste", 'P', kPasteBlockCode)};

// Document has no command of its own: choosing it leaves the Delete menu open.
constexpr std::array<Entry, 5> kDeleteEntries = {
    Code(" To", 'T', kDeleteToCode),               Code(" Line", 'L', kDeleteLineCode),
    Code(" paraGraph", 'G', kDeleteParagraphCode), Code(" Page", 'P', kDeletePageCode),
    Nothing(" Document", 'D'),
};

constexpr std::array<Entry, 6> kOptionsEntries = {
    Toggle(" Wordwrap -", 'W', 0),      Toggle(" Autoindent -", 'A', 1), Toggle(" Effects -", 'E', 2),
    Toggle(" Justification -", 'J', 3), Toggle(" autoSave -", 'S', 4),   Code(" Print options", 'P', kPrintOptionsCode),
};

constexpr std::array<Entry, 4> kPrinterEntries = {
    Opens(" Effects", 'E', MenuId::Effects), Code(" User codes", 'U', kUserCodesCode),
    Code(" Macros", 'M', kMacrosCode),       Opens(" Control", 'C', MenuId::Control),
};

constexpr std::array<Entry, 11> kEffectsEntries = {
    Effect(" NLQ", 'N', 0),         Effect(" Elite", 'E', 1),         Effect(" enLarged", 'L', 2),
    Effect(" Condensed", 'C', 3),   Effect(" Bold", 'B', 4),          Effect(" Underline", 'U', 5),
    Effect(" Double strike", 'D', 6), Effect(" Proportional", 'P', 7), Effect(" Italic", 'I', 8),
    Effect(" Superscript", 'S', 9), Effect(" subscRipt", 'R', 10),
};

constexpr std::array<Entry, 7> kControlEntries = {
    Code(" Line feed", 'L', kLineFeedCode),         Code(" Form feed", 'F', kFormFeedCode),
    Code(" Character set", 'C', kCharacterSetCode), Code(" line Spacing", 'S', kLineSpacingCode),
    Code(" Micro spacing", 'M', kMicroSpacingCode), Code(" Page length", 'P', kPageLengthCode),
    Code(" Reset", 'R', kResetCode),
};

constexpr std::array<Entry, 5> kMiscEntries = {
    Code(" Calculator", 'C', kCalculatorCode),         Code(" Dos shell", 'D', kDosShellCode),
    Code(" Alternate chars", 'A', kAlternateCharsCode), Code(" Line Draw", 'L', kLineDrawCode),
    Code(" Typewriter", 'T', kTypewriterCode),
};

// The answers are the entry indices: On 0, Off 1.
constexpr std::array<Entry, 2> kOnOffEntries = {Answer("  On", 'O'), Answer("  oFf", 'F')};

// In MenuId order. Each level opens two columns right of and one row below the level above; On/Off opens
// exactly over Effects.
constexpr std::array<MenuSpec, kMenuCount> kMenus = {{
    {"Main", 1, 3, 9, ColourGroup::MainMenu, Values::None, kMainEntries},
    {"File", 3, 4, 20, ColourGroup::SubMenu, Values::FileTarget, kFileEntries},
    {"Edit", 3, 4, 10, ColourGroup::SubMenu, Values::None, kEditEntries},
    {"Options", 3, 4, 21, ColourGroup::SubMenu, Values::OptionStates, kOptionsEntries},
    {"Printer", 3, 4, 12, ColourGroup::SubMenu, Values::None, kPrinterEntries},
    {"Misc", 3, 4, 17, ColourGroup::SubMenu, Values::None, kMiscEntries},
    {"Block", 5, 5, 8, ColourGroup::InnerMenu, Values::None, kBlockEntries},
    {"Delete", 5, 5, 11, ColourGroup::InnerMenu, Values::None, kDeleteEntries},
    {"Effects", 5, 5, 15, ColourGroup::InnerMenu, Values::None, kEffectsEntries},
    {"Control", 5, 5, 15, ColourGroup::InnerMenu, Values::None, kControlEntries},
    {"On/Off", 5, 5, 8, ColourGroup::InnerMenu, Values::None, kOnOffEntries},
}};

constexpr const MenuSpec& SpecOf(MenuId id) { return kMenus[static_cast<size_t>(id)]; }

constexpr std::string_view kBlockTarget = "block";
constexpr std::string_view kFileTarget = "file ";
constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

// The checks of the tables: what every menu and entry must be for the engine and the tree to work.

// Fits the engine; every entry begins with a blank, fits the width, and has its hot letter, as a capital,
// within it; a value after a dash fits the width as well.
constexpr bool EntriesFit(const MenuSpec& m) {
  if (m.title.size() > kMaxPopupTitle || m.width > kMaxItemText || m.entries.size() > kMaxPopupItems) return false;
  for (const Entry& e : m.entries) {
    if (e.text.empty() || e.text[0] != ' ' || e.text.size() > m.width) return false;
    if (e.hot < 'A' || e.hot > 'Z' || e.text.find(e.hot) == std::string_view::npos) return false;
    const size_t dash = e.text.find('-');
    size_t value = 0;
    if (m.values == Values::FileTarget && dash != std::string_view::npos) value = kFileTarget.size();
    if (m.values == Values::OptionStates && e.action == Action::Toggle) value = kOff.size();
    if (value != 0 && (dash == std::string_view::npos || dash + 2 + value > m.width)) return false;
  }
  return true;
}

// The windows fit the screen between the status line and row 24 as they open.
constexpr bool OnScreen(const MenuSpec& m) {
  return m.left >= 1 && m.top >= 1 && m.left + m.width + 1 <= 79 && m.top + m.entries.size() + 1 <= 23;
}

// Every command code is returned by exactly one entry; nothing else is.
constexpr bool EveryCodeOnce() {
  std::array<int, kLastCommandCode + 2> seen{};
  for (const MenuSpec& m : kMenus) {
    for (const Entry& e : m.entries) {
      if (e.action == Action::Code) ++seen[e.value];
      if (e.action == Action::AsksOnOff) {
        ++seen[e.value];
        ++seen[e.value + 1];
      }
    }
  }
  for (uint16_t c = 0; c < seen.size(); ++c) {
    if (seen[c] != (c >= kFirstCommandCode && c <= kLastCommandCode ? 1 : 0)) return false;
  }
  return true;
}

// Sub-menus are menus with handlers (On/Off is asked only by the effects); options and answers are where
// they belong.
constexpr bool ActionsInPlace() {
  for (size_t id = 0; id < kMenuCount; ++id) {
    for (const Entry& e : kMenus[id].entries) {
      if (e.action == Action::Opens && (e.value >= kMenuCount || e.value == static_cast<uint8_t>(MenuId::OnOff)))
        return false;
      if (e.action == Action::Toggle && (id != static_cast<size_t>(MenuId::Options) || e.value >= kMenuOptionCount))
        return false;
      if ((e.action == Action::Answer) != (id == static_cast<size_t>(MenuId::OnOff))) return false;
      if (e.action == Action::AsksOnOff && id != static_cast<size_t>(MenuId::Effects)) return false;
    }
  }
  return true;
}

constexpr bool AllMenus(bool (*check)(const MenuSpec&)) {
  for (const MenuSpec& m : kMenus)
    if (!check(m)) return false;
  return true;
}

static_assert(AllMenus(EntriesFit));
static_assert(AllMenus(OnScreen));
static_assert(EveryCodeOnce());
static_assert(ActionsInPlace());
static_assert(SpecOf(MenuId::OnOff).left == SpecOf(MenuId::Effects).left &&
              SpecOf(MenuId::OnOff).top == SpecOf(MenuId::Effects).top);
static_assert(kOnOffEntries.size() == 2 && kEffectsEntries.size() == kEffectCount);
static_assert(kLastCommandCode <= UINT8_MAX, "an entry holds its code in a byte");

const MenuColours& ColoursOf(const ColourTable& colours, ColourGroup group) {
  switch (group) {
    case ColourGroup::MainMenu:
      return colours.mainMenuColours;
    case ColourGroup::SubMenu:
      return colours.subMenuColours;
    case ColourGroup::InnerMenu:
      break;
  }
  return colours.innerMenuColours;
}

void WriteValues(MenuRun& run, MenuId id) {
  const MenuSpec& spec = SpecOf(id);
  PopupMenu& menu = run.state.Menu(id);
  for (size_t i = 0; i < spec.entries.size(); ++i) {
    const Entry& e = spec.entries[i];
    const int index = static_cast<int>(i);
    if (spec.values == Values::FileTarget && e.text.find('-') != std::string_view::npos) {
      SetItemValue(run.io.windows, menu, index, run.target == TextTarget::Block ? kBlockTarget : kFileTarget);
    } else if (spec.values == Values::OptionStates && e.action == Action::Toggle) {
      SetItemValue(run.io.windows, menu, index, *run.options[e.value] ? kOn : kOff);
    }
  }
}

using Handler = void (*)(MenuRun&);

// The handler that runs each menu; On/Off is asked, not run (OnOffPopup).
constexpr std::array<Handler, kMenuCount> kHandlers = {
    MainPopup,  FilePopup,    EditPopup,     OptionsPopup, PrinterPopup, MiscPopup,
    BlockPopup, DeletePopup, EffectsPopup, ControlPopup, nullptr,
};

// The one selection procedure of every menu but On/Off, driven by the menu's table.
void RunPopup(MenuRun& run, MenuId id) {
  const MenuSpec& spec = SpecOf(id);
  PopupMenu& menu = run.state.Menu(id);
  uint16_t& code = run.state.commandCode;
  OpenPopup(run.io.windows, menu);
  WriteValues(run, id);
  for (;;) {
    const int16_t r = ChoosePopup(run.io, menu);
    if (r == kPopupEscape) break;
    if (r >= 0 && static_cast<size_t>(r) < spec.entries.size()) {
      const Entry& e = spec.entries[static_cast<size_t>(r)];
      switch (e.action) {
        case Action::Code:
          code = e.value;
          break;
        case Action::Opens:
          kHandlers[e.value](run);
          break;
        case Action::Toggle:
          *run.options[e.value] = !*run.options[e.value];
          WriteValues(run, id);
          break;
        case Action::AsksOnOff: {
          const int16_t answer = OnOffPopup(run);
          if (answer >= 0) code = static_cast<uint16_t>(e.value + answer);
          break;
        }
        case Action::Answer:
        case Action::Nothing:
          break;
      }
    }
    if (code != 0) break;
  }
  ClosePopup(run.io.windows, menu);
}

}  // namespace

void BuildMenuTree(MenuState& state, const ColourTable& colours) {
  for (size_t id = 0; id < kMenuCount; ++id) {
    const MenuSpec& spec = kMenus[id];
    PopupMenu& menu = state.menus[id];
    InitPopup(menu, spec.title, spec.left, spec.top, spec.width, ColoursOf(colours, spec.colours));
    for (const Entry& e : spec.entries) AddPopupItem(menu, e.text, e.hot);
  }
  state.commandCode = 0;
  state.hotLetterFound = false;
}

uint16_t MenuCommand(FrontEnd& fe, TextTarget target) {
  FrontEndSettings& s = fe.settings;
  MenuRun run{PopupIo{fe.windows, fe.con, fe.keyboard, fe.menus.hotLetterFound},
              fe.menus,
              target,
              {&s.wordWrap, &s.autoIndent, &s.effectsOption, &s.justification, &s.autoSave}};
  run.state.commandCode = kNoCommand;
  MainPopup(run);
  return run.state.commandCode;
}

void MainPopup(MenuRun& run) { RunPopup(run, MenuId::Main); }
void FilePopup(MenuRun& run) { RunPopup(run, MenuId::File); }
void EditPopup(MenuRun& run) { RunPopup(run, MenuId::Edit); }
void BlockPopup(MenuRun& run) { RunPopup(run, MenuId::Block); }
void DeletePopup(MenuRun& run) { RunPopup(run, MenuId::Delete); }
void OptionsPopup(MenuRun& run) { RunPopup(run, MenuId::Options); }
void PrinterPopup(MenuRun& run) { RunPopup(run, MenuId::Printer); }
void EffectsPopup(MenuRun& run) { RunPopup(run, MenuId::Effects); }
void ControlPopup(MenuRun& run) { RunPopup(run, MenuId::Control); }
void MiscPopup(MenuRun& run) { RunPopup(run, MenuId::Misc); }

int16_t OnOffPopup(MenuRun& run) {
  PopupMenu& menu = run.state.Menu(MenuId::OnOff);
  OpenPopup(run.io.windows, menu);
  int16_t answer = kPopupHelp;
  do {
    answer = ChoosePopup(run.io, menu);
  } while (answer == kPopupHelp);
  ClosePopup(run.io.windows, menu);
  return answer;
}

}  // namespace tarvex3
