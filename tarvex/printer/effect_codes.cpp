#include "tarvex/printer/effect_codes.h"

#include <algorithm>

#include "tarvex/core/effect_text.h"

namespace tarvex {

int InsertEffectCode(std::string& line, int pos, int codeByte, std::string_view payload) {
  std::string code;
  code.reserve(payload.size() + 3);
  code.push_back(kEffectMarker);
  code.push_back(static_cast<char>(codeByte));
  code.append(payload);
  code.push_back(kEffectMarker);
  size_t at = std::min(static_cast<size_t>(pos - 1), line.size());
  // After an open code the new code would be read as part of it: close it first.
  if (at == line.size() && EndsInOpenCode(line)) {
    line.push_back(kEffectMarker);
    at = line.size();
  }
  line.insert(at, code);
  return SkipEffectCode(line, static_cast<int>(at) + 1, +1);
}

}  // namespace tarvex
