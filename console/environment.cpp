/*
 * Looks up variables either in the process environment or in a map fixed by the caller; process_
 * chooses, and GetOr goes through Get.
 */
#include "console/environment.h"

#include <cstdlib>

namespace console {

Environment Environment::Process() { return Environment{}; }

Environment Environment::Fixed(std::map<std::string, std::string> vars) {
  Environment env;
  env.process_ = false;
  env.vars_ = std::move(vars);
  return env;
}

std::optional<std::string> Environment::Get(const std::string& name) const {
  if (process_) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  }
  auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
}

// A variable set to an empty string counts as set, so the fallback is not used for it.
std::string Environment::GetOr(const std::string& name, const std::string& fallback) const {
  auto v = Get(name);
  return v ? *v : fallback;
}

}  // namespace console
