/*
 * Looks variables up in the live process environment or in a fixed map, as one flag chooses; the
 * other lookups go through Get first, and GetAnyCase then scans the same source.
 */
#include "console/platform/environment.h"

#include <cstdlib>
#include <string_view>

extern char** environ;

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
    // Copied, since a later setenv or putenv may change what getenv points to.
    return std::string(v);
  }
  auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
}

namespace {
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::optional<std::string> Environment::GetAnyCase(const std::string& name) const {
  if (auto exact = Get(name)) return exact;
  if (process_) {
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
      const std::string_view entry(*e);
      // The first "=" ends the name: "Path=a=b" asked for as "PATH" gives "a=b".
      const size_t eq = entry.find('=');
      if (eq != std::string_view::npos && EqualIgnoringCase(entry.substr(0, eq), name))
        return std::string(entry.substr(eq + 1));
    }
    return std::nullopt;
  }
  // Keys come in byte order: with "Path" and "path" set, "PATH" gives the value of "Path".
  for (const auto& [key, value] : vars_) {
    if (EqualIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::string Environment::GetOr(const std::string& name, const std::string& fallback) const {
  auto v = Get(name);
  // A variable set to nothing still counts as set and gives "", not the fallback.
  return v ? *v : fallback;
}

}  // namespace console
