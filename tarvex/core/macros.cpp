#include "tarvex/core/macros.h"

#include <optional>
#include <string>

#include "console/pure/failure.h"

namespace tarvex {

namespace {

constexpr size_t kFieldWidth = 3;
constexpr size_t kFieldStep = 4;  // the field and its separator

// A field's number: leading blanks skipped, an optional sign, digits; no digits is 0. The value is
// clamped far outside 0-255 so that long digit runs cannot overflow; the caller refuses it anyway.
long FieldValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamped after each digit, so the next step reaches at most 1000009, which fits a 32-bit
    // long.
    if (value > 100000) value = 100000;
  }
  return negative ? -value : value;
}

bool IsParameterField(std::string_view field) {
  if (field.size() != kFieldWidth) return false;
  for (char c : field)
    if (c != 'N' && c != 'n') return false;
  return true;
}

class MacroRangeFailure : public console::Failure {
 public:
  explicit MacroRangeFailure(std::string sentBefore)
      : console::Failure(console::failure::kRangeError, "macro value outside 0 to 255"), sent(std::move(sentBefore)) {}
  std::string sent;
};

std::string BytesOf(std::string_view macro, std::string_view parameter, bool numericParameter) {
  std::string out;
  // Only the beginning is tested: "065 999" yields byte 65 and then throws, as 999 is above 255.
  if (macro.substr(0, kFieldWidth) == "999") return out;
  for (size_t at = 0; at < macro.size(); at += kFieldStep) {
    std::string_view field = macro.substr(at, kFieldWidth);
    long value;
    if (IsParameterField(field)) {
      value = FieldValue(parameter);
      // A parameter "65" goes out as the two digits here, but as the single byte 65 without
      // numericParameter.
      if (numericParameter && value >= 0 && value <= 255) {
        out += std::to_string(value);
        continue;
      }
    } else {
      value = FieldValue(field);
    }
    if (value < 0 || value > 255) throw MacroRangeFailure(out);
    out.push_back(static_cast<char>(value));
  }
  return out;
}

// Sends the bytes of a macro. A field outside 0 to 255 sends the bytes before it and returns its failure for
// the caller to throw; a failure of the printer is thrown at once.
std::optional<console::Failure> SendBytesOf(Program& p, std::string_view macro, std::string_view parameter) {
  std::string bytes;
  try {
    bytes = BytesOf(macro, parameter, p.settings.numericParameter);
  } catch (const MacroRangeFailure& failure) {
    p.printer.Write(failure.sent);  // what came before the bad field still goes out
    return console::Failure(failure.number(), failure.what());
  }
  p.printer.Write(bytes);
  return std::nullopt;
}

}  // namespace

std::string MacroBytes(std::string_view macro, std::string_view parameter, bool numericParameter) {
  return BytesOf(macro, parameter, numericParameter);
}

void SendMacro(Program& p, std::string_view macro, std::string_view parameter) {
  if (std::optional<console::Failure> failure = SendBytesOf(p, macro, parameter)) throw *failure;
}

void SendStartMacroOnce(Program& p) {
  if (p.printerState.startMacroSent) return;
  // It counts as sent only once the printer took all its bytes: after a printer failure on the way (a
  // missing device, a part written) the next print sends it whole. A field outside 0 to 255 is the macro's
  // own fault and stops it every time: the bytes before it went out, and it counts as sent, or no print
  // could ever get past it.
  std::optional<console::Failure> rangeFailure;
  if (!p.settings.startMacro.empty()) rangeFailure = SendBytesOf(p, p.settings.startMacro, "");
  p.printerState.startMacroSent = true;
  if (rangeFailure) throw *rangeFailure;
}

}  // namespace tarvex
