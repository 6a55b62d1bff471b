// Where a program finds its setup files when the user names no directory for them: the user's own
// configuration directory, then a directory installed with the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/platform/environment.h"

namespace console {

// The places a program looks in, in this order.
struct SetupPlaces {
  std::string_view app;            // the user's: $XDG_CONFIG_HOME/<app>/, by default ~/.config/<app>/
  std::string_view besideProgram;  // the installed one: relative to the program's own directory, or absolute
};

// $XDG_CONFIG_HOME/<app>/ when that variable holds an absolute path, else $HOME/.config/<app>/; empty when HOME
// is unset or empty as well.
std::string UserConfigDirectory(const Environment& env, std::string_view app);

// A directory given relative to the directory of the running program's executable (an absolute one as it is),
// without "." and ".." steps and ending in "/"; empty when the executable cannot be found.
std::string DirectoryBesideProgram(std::string_view relative);

// The first of `directories` (each ending in "/"; empty ones are passed over) that holds `fileName`, the
// name matched in any letter case as Files resolves it; nothing when none does.
std::optional<std::string> FirstDirectoryHolding(std::span<const std::string> directories, std::string_view fileName);

// The directory prefix of a setup file the user named no directory for: the user's configuration directory
// when it holds `fileName`, else the installed one when it does, else "" (the current directory).
std::string DefaultSetupPrefix(const Environment& env, const SetupPlaces& places, std::string_view fileName);

}  // namespace console
