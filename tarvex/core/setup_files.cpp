/*
 * Resolves the setup prefix from the environment and stores it in the program's settings, together
 * with the configuration path built on it.
 */
#include "tarvex/core/setup_files.h"

#include <optional>

#include "console/platform/setup_dirs.h"
#include "setup_paths.h"
#include "tarvex/core/config.h"

namespace tarvex {

std::string SetupPrefix(const console::Environment& env) {
  if (std::optional<std::string> varn = env.Get("VARN")) return *varn;
  return console::DefaultSetupPrefix(env, setup_paths::kSetupPlaces, kConfigFileName);
}

void FindSetupFiles(Program& p) {
  p.settings.setupPrefix = SetupPrefix(p.env);
  // Needs the prefix stored just above.
  p.settings.configPath = p.settings.setupPrefix + std::string(kConfigFileName);
}

}  // namespace tarvex
