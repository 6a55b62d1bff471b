// The process environment, injectable so that tests can run programs side by side.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace console {

class Environment {
 public:
  // The real process environment.
  static Environment Process();
  // A fixed set of variables (tests).
  static Environment Fixed(std::map<std::string, std::string> vars);

  std::optional<std::string> Get(const std::string& name) const;
  std::string GetOr(const std::string& name, const std::string& fallback) const;
  // The variable of exactly this name, else the first (in the environment's order) whose name is equal
  // to it with ASCII letters in either case.
  std::optional<std::string> GetAnyCase(const std::string& name) const;

 private:
  bool process_ = true;
  std::map<std::string, std::string> vars_;
};

}  // namespace console
