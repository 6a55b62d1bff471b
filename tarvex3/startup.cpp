/*
 * Works out the paths from the arguments and one environment variable, then fills the FrontEnd
 * step by step. The defaults go in before the configuration is read, so that they do not overwrite
 * what it sets, and the colours must be final before the window descriptions are filled from them.
 */
#include "tarvex3/startup.h"

#include <string_view>

#include "tarvex3/config.h"
#include "tarvex3/menu_command.h"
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

  s.homeDir = fe.env.GetAnyCase(std::string(kHomeVariable)).value_or("");

  bool haveFirst = false;
  for (const std::string& arg : args) {
    if (IsConfigArgument(arg)) {
      // Skips "/C=" and keeps at most eight characters: "/C=longfilename" ends up as LONGFILE.CFG.
      // The home directory is put in front as it stands, with no separator added.
      s.configPath = s.homeDir + arg.substr(3, kMaxBaseName) + std::string(kConfigExtension);
    } else if (!haveFirst) {
      s.firstFile = UpperCase(arg);
      haveFirst = true;
    } else {
      // A third or later name overwrites the second.
      s.secondFile = UpperCase(arg);
    }
  }
  if (s.configPath.empty()) s.configPath = s.homeDir + std::string(kDefaultBaseName) + std::string(kConfigExtension);
  s.configPath = UpperCase(s.configPath);

  SetDefaultColours(fe.colours);
  SetDefaultSettings(fe.settings);
  s.configError = ReadFrontEndConfig(s.configPath, fe.settings, fe.colours);
  BuildMenus(fe);
  FillWindowSpecs(fe.colours, fe.screenWindows);
}

}  // namespace tarvex3
