/*
 * Builds candidate directory prefixes as strings ending in "/" and picks the first under which the
 * wanted file exists. An empty string stands for no such directory and is skipped in the search,
 * yet as the final result it leaves the file name relative to the current directory.
 */
#include "console/platform/setup_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "console/platform/files.h"

namespace console {

namespace {

// Empty stays empty: a slash added to it would name the root directory.
std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string UserConfigDirectory(const Environment& env, std::string_view app) {
  // A relative XDG_CONFIG_HOME is to be ignored, as an empty one is.
  if (const std::optional<std::string> xdg = env.Get("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return WithSlash(*xdg) + std::string(app) + "/";
  const std::string home = env.GetOr("HOME", "");
  if (home.empty()) return {};
  return WithSlash(home) + ".config/" + std::string(app) + "/";
}

std::string DirectoryBesideProgram(std::string_view relative) {
  std::filesystem::path dir(relative);
  if (dir.is_relative()) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return {};
    // From /opt/x/bin/prog, "../share" gives /opt/x/bin/../share, which the normalizing below
    // turns into /opt/x/share/.
    dir = program.parent_path() / dir;
  }
  return WithSlash(dir.lexically_normal().string());
}

std::optional<std::string> FirstDirectoryHolding(std::span<const std::string> directories, std::string_view fileName) {
  for (const std::string& dir : directories) {
    // Joined to an empty prefix, the bare name would be looked up in the current directory.
    if (dir.empty()) continue;
    struct stat st {};
    if (stat(ResolvePath(dir + std::string(fileName)).c_str(), &st) == 0) return dir;
  }
  return std::nullopt;
}

std::string DefaultSetupPrefix(const Environment& env, const SetupPlaces& places, std::string_view fileName) {
  const std::array<std::string, 2> directories = {UserConfigDirectory(env, places.app),
                                                  DirectoryBesideProgram(places.besideProgram)};
  return FirstDirectoryHolding(directories, fileName).value_or("");
}

}  // namespace console
