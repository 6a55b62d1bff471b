// The macro sender: fields of three characters at positions 1, 5, 9, ..., each a number 0 to 255 sent as a
// byte, or "NNN" (any case) for the parameter; a macro that begins "999" sends nothing; a value outside
// 0 to 255 ends the macro with failure 201 after the bytes before it went out. Checked against those rules
// as written here, for any macro and any parameter of up to three digits; any other parameter only must not
// crash, and what is sent must be what MacroBytes says.
//
// Input: a byte (bit 0: numericParameter, the HPGLN setting), the parameter up to the first line feed, then
// the macro text.
#include <cstdint>
#include <optional>
#include <string>

#include "console/pure/failure.h"
#include "fuzz/fuzz_support.h"
#include "tarvex/core/macros.h"

namespace {

// A field's value as the rules read it: leading blanks, an optional sign, the digits; none is 0.
long ValueOf(std::string_view field) {
  size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const bool negative = field[i] == '-';
  if (field[i] == '+' || field[i] == '-') ++i;
  long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

struct Sent {
  std::string bytes;
  bool failed = false;
};

// The rules for a parameter of one to three digits, sent as one byte (numericParameter off).
Sent Expected(std::string_view macro, std::string_view parameter) {
  Sent sent;
  if (macro.substr(0, 3) == "999") return sent;
  for (size_t at = 0; at < macro.size(); at += 4) {
    const std::string_view field = macro.substr(at, 3);
    const bool isParameter = field.size() == 3 && field.find_first_not_of("Nn") == std::string_view::npos;
    const long value = isParameter ? ValueOf(parameter) : ValueOf(field);
    if (value < 0 || value > 255) {
      sent.failed = true;
      return sent;
    }
    sent.bytes += static_cast<char>(value);
  }
  return sent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool numeric = (data[0] & 1) != 0;
  const std::string_view input = tarvex_fuzz::Text(data + 1, size - 1);
  const size_t split = input.find('\n');
  if (split == std::string_view::npos) return 0;
  const std::string_view parameter = input.substr(0, split), macro = input.substr(split + 1);

  tarvex_fuzz::HeadlessTarvex program("Defaults.\r\n");
  tarvex_test::Harness& h = program.h;
  h.Start("Space");
  h.settings.numericParameter = numeric;
  Sent sent;
  try {
    tarvex::SendMacro(h.p, macro, parameter);
  } catch (const console::Failure& failure) {
    tarvex_fuzz::Check(failure.number() == console::failure::kRangeError,
                       "failure " + std::to_string(failure.number()) + " from the macro sender");
    sent.failed = true;
  }
  sent.bytes = h.Printed();

  const std::string shown = " for the macro " + tarvex_fuzz::Shown(macro) + " and the parameter " +
                            tarvex_fuzz::Shown(parameter) + (numeric ? " (numeric)" : "");
  std::optional<std::string> bytes;
  try {
    bytes = tarvex::MacroBytes(macro, parameter, numeric);
  } catch (const console::Failure&) {
  }
  tarvex_fuzz::Check(sent.failed == !bytes.has_value(), "the sender and MacroBytes disagree on failing" + shown);
  if (bytes) tarvex_fuzz::Check(sent.bytes == *bytes, "sent " + tarvex_fuzz::Shown(sent.bytes) + shown);

  const bool digits = !parameter.empty() && parameter.size() <= 3 &&
                      parameter.find_first_not_of("0123456789") == std::string_view::npos;
  if (!numeric && (digits || macro.find_first_of("Nn") == std::string_view::npos)) {
    const Sent expected = Expected(macro, parameter);
    tarvex_fuzz::Check(sent.failed == expected.failed && sent.bytes == expected.bytes,
                       "sent " + tarvex_fuzz::Shown(sent.bytes) + (sent.failed ? " and failed" : "") + ", not " +
                           tarvex_fuzz::Shown(expected.bytes) + (expected.failed ? " and a failure" : "") + shown);
  }
  return 0;
}
