#include "tarvex3/startup.h"

#include <optional>
#include <string_view>

#include "console/platform/setup_dirs.h"
#include "setup_paths.h"
#include "tarvex3/config.h"
#include "tarvex3/menu_tree.h"
#include "tarvex3/screen_windows.h"

namespace tarvex3 {

namespace {

constexpr std::string_view kHomeVariable = "VARN";
constexpr std::string_view kDefaultBaseName = "VARN";
constexpr std::string_view kConfigExtension = ".CFG";
constexpr size_t kMaxBaseName = 8;

// "/C=" with the letter in either case: the argument names the configuration file.
bool IsConfigArgument(std::string_view arg) {
  return arg.size() >= 3 && arg[0] == '/' && (arg[1] == 'C' || arg[1] == 'c') && arg[2] == '=';
}

}  // namespace

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void StartUp(FrontEnd& fe, const std::vector<std::string>& args) {
  StartupState& s = fe.startup;
  s.configPath.clear();
  s.homeDir.clear();
  s.firstFile.clear();
  s.secondFile.clear();

  const std::optional<std::string> varn = fe.env.GetAnyCase(std::string(kHomeVariable));
  s.homeDir = varn.value_or("");

  std::string baseName(kDefaultBaseName);
  bool haveFirst = false;
  for (const std::string& arg : args) {
    if (IsConfigArgument(arg)) {
      baseName = arg.substr(3, kMaxBaseName);
    } else if (!haveFirst) {
      s.firstFile = UpperCase(arg);
      haveFirst = true;
    } else {
      s.secondFile = UpperCase(arg);
    }
  }
  const std::string fileName = UpperCase(baseName + std::string(kConfigExtension));
  if (varn) {
    // Set, even empty: the prefix as it is, and the whole path in capitals (found on disk in any case).
    s.configPath = UpperCase(s.homeDir + fileName);
  } else {
    // The directory found is a real one and keeps its case; the file name is in capitals.
    s.configPath = console::DefaultSetupPrefix(fe.env, setup_paths::kSetupPlaces, fileName) + fileName;
  }

  SetDefaultColours(fe.colours);
  SetDefaultSettings(fe.settings);
  s.configError = ReadFrontEndConfig(s.configPath, fe.settings, fe.colours);
  BuildMenuTree(fe.menus, fe.colours);
  FillWindowSpecs(fe.colours, fe.screenWindows);
}

}  // namespace tarvex3
