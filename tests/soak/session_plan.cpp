/*
 * Makes up a random soak session from a seed and a start number, and turns such a session into
 * replay text and back. DrawPlan hands one Draw to the generators of the configuration, the macro
 * library and the document, then draws the keys from the same generator. The order of the draws is
 * therefore part of the result: one draw more or less in any generator changes what comes after it
 * for the same seed. ReplayText and ParseReplay share one line format and have to change together.
 * A replay file carries the drawn contents themselves, so reading it back does not depend on the
 * generators.
 */
#include "tests/soak/session_plan.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <sstream>
#include <string_view>

#include "tests/soak/random_keys.h"

namespace tarvex_soak {

namespace {

constexpr char kMarker = 20;
constexpr std::string_view kDocumentName = "DOC.TXT";
// ParseReplay compares the whole first line with this, so a text with any other header is refused.
constexpr std::string_view kReplayHeader = "tarvex soak replay 1";

class Draw {
 public:
  Draw(unsigned seed, int start) : random_(Seeds(seed, start)) {}

  // Both ends are included, and high must not be below low: high = low - 1 would divide by zero.
  // The plain remainder is used because the standard fixes the output of mt19937 but not that of
  // its distributions, so a seed gives the same numbers with every library.
  int Between(int low, int high) { return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <size_t N>
  std::string_view OneOf(const std::array<std::string_view, N>& choices) {
    return choices[static_cast<size_t>(Between(0, static_cast<int>(N) - 1))];
  }
  // Lets RandomKeys::Next go on with the same sequence.
  std::mt19937& random() { return random_; }

 private:
  static std::mt19937 Seeds(unsigned seed, int start) {
    // Mixes the two numbers instead of adding them: with a sum, seed 1 start 2 would repeat seed 2
    // start 1.
    std::seed_seq sequence{seed, static_cast<unsigned>(start)};
    return std::mt19937(sequence);
  }
  std::mt19937 random_;
};

std::string Field(int value) {
  std::string text = std::to_string(value);
  // Pads to three digits: 7 becomes "007". The min keeps the subtraction from wrapping round when
  // the text is longer than that.
  return std::string(3 - std::min<size_t>(3, text.size()), '0') + text;
}

// A macro text: byte fields, now and then the parameter, a marker of a missing function, a value out of range
// or fields out of step.
std::string Macro(Draw& d) {
  if (d.Chance(5)) return "999," + Field(d.Between(0, 255));
  std::string macro;
  const int fields = d.Between(1, 5);
  for (int i = 0; i < fields; ++i) {
    if (i > 0) macro += d.Chance(90) ? "," : "/";
    // Each chance applies to what the one before left over: 10% parameters, then 3.6% too large,
    // about 3.5% too short, and some 83% proper bytes.
    if (d.Chance(10)) {
      macro += d.Chance(50) ? "NNN" : "nnn";
    } else if (d.Chance(4)) {
      macro += std::to_string(d.Between(256, 999));
    } else if (d.Chance(4)) {
      macro += std::to_string(d.Between(0, 99));  // too short: the next field starts inside it
    } else {
      macro += Field(d.Between(0, 255));
    }
  }
  return macro;
}

constexpr std::array<std::string_view, 22> kEffectKeys = {
    "NLQON", "NLQOF", "ELTON", "ELTOF", "ENLON", "ENLOF", "CONON", "CONOF", "BLDON", "BLDOF", "UNDON",
    "UNDOF", "DBLON", "DBLOF", "PROON", "PROOF", "ITLON", "ITLOF", "SUPON", "SUPOF", "SUBON", "SUBOF"};
constexpr std::array<std::string_view, 7> kControlKeys = {"LFEED", "FFEED", "CHCAR", "LNSPC",
                                                          "MSSPC", "PGLEN", "RESET"};

std::string Configuration(Draw& d, int mode) {
  std::string cfg = "Soak configuration\r\n";
  const auto line = [&cfg](std::string_view key, const std::string& value) {
    ((cfg += key) += "= ") += value + "\r\n";
  };
  line("SMODE", std::to_string(mode));
  line("FSIZE", "100");
  if (d.Chance(50)) line("LEFMG", std::to_string(d.Between(1, 12)));
  // Half of the margins are 20 to 78, the others reach 400. The left margin is at most 12, so it
  // stays below the right one.
  if (d.Chance(80)) line("RITMG", std::to_string(d.Chance(50) ? d.Between(20, 78) : d.Between(79, 400)));
  if (d.Chance(70)) {
    std::string tabs;
    // The stops are neither sorted nor distinct, and each ends in a comma, as in "120,008,". With
    // no stops the key is written with an empty value.
    for (int t = d.Between(0, 6); t > 0; --t) (tabs += Field(d.Between(0, 300))) += ",";
    line("TBPOS", tabs);
  }
  line("TOPMG", std::to_string(d.Between(0, 12)));
  line("NOLIN", std::to_string(d.Between(1, 60)));
  // Each key is drawn on its own, so BLDON may be there without BLDOF.
  for (std::string_view key : kEffectKeys)
    if (d.Chance(70)) line(key, Macro(d));
  for (std::string_view key : kControlKeys)
    if (d.Chance(80)) line(key, Macro(d));
  if (d.Chance(40)) line("START", Macro(d));
  if (d.Chance(20)) line("NOBEP", "");
  if (d.Chance(30)) line("INSRT", "");
  if (d.Chance(20)) line("HPGLN", "");
  if (d.Chance(15)) line("OPORT", d.Chance(50) ? "LPT2" : "LPT3");
  for (int slot = 1; slot <= 8; ++slot)
    if (d.Chance(15)) line("COL0" + std::to_string(slot), std::to_string(d.Between(0, 40)));
  return cfg;
}

// Library names that the random keys can type (letters and digits only, as the box upper-cases them).
std::string MacroLibrary(Draw& d) {
  // CPI1 begins CPI10 and A begins AB, so a look-up that compared only beginnings could pick the
  // wrong macro.
  constexpr std::array<std::string_view, 10> kNames = {"A", "AB", "B", "S1", "CPI10", "CPI1", "E", "T", "N", "P"};
  std::string mac;
  for (std::string_view name : kNames)
    if (d.Chance(70)) ((mac += name) += "= ") += Macro(d) + "\r\n";
  if (d.Chance(20)) mac += "X\r\n";  // a name with no macro text
  return mac;
}

constexpr std::array<std::string_view, 16> kWords = {"the",   "quick", "brown", "fox",   "jumps",     "over",
                                                     "a",     "lazy",  "dog",   "and",   "paragraph", "of",
                                                     "words", "to",    "wrap",  "again"};

std::string EffectCode(Draw& d) {
  int code = d.Between(1, 32);
  // 20 is the marker itself and would close the code at once; 26 is the DOS end-of-file character
  // and could cut the document short.
  if (code == 20 || code == 26) code = 5;
  std::string payload;
  // A macro consists of digits, N, n, commas and slashes, so a payload cannot contain the marker.
  // Code 28 with the value 65 gives the bytes 20, 28, "065", 20.
  if (code == 24 || code == 32) payload = Macro(d);
  if (code >= 28 && code <= 31) payload = Field(d.Between(0, 254));
  return std::string(1, kMarker) + static_cast<char>(code) + payload + kMarker;
}

std::string DocumentLine(Draw& d) {
  const int kind = d.Between(1, 100);
  if (kind <= 10) return "";
  if (kind <= 13) return std::string(1, kMarker);  // a marker without a partner, as in a file from elsewhere
  if (kind <= 16) {
    std::string junk;  // bytes of any kind: line ends and an end of file among them split and cut it
    for (int n = d.Between(1, 60); n > 0; --n) junk += static_cast<char>(d.Between(0, 255));
    return junk;
  }
  const int length = kind <= 40 ? d.Between(100, 600) : d.Between(1, 90);
  std::string text(static_cast<size_t>(d.Chance(20) ? d.Between(1, 8) : 0), ' ');
  // The length is a target, not a limit: the last word may run past it, and the bytes of effect
  // codes count too. A line whose indent already reaches it stays all spaces.
  while (static_cast<int>(text.size()) < length) {
    if (d.Chance(8)) text += EffectCode(d);
    if (d.Chance(4)) text += static_cast<char>(d.Between(128, 254));
    text += d.OneOf(kWords);
    text += d.Chance(5) ? "  " : " ";
  }
  return text;
}

std::string Document(Draw& d) {
  std::string bytes;
  // Nine documents in ten stay below 100, the number written as FSIZE; the others have 100 to 106.
  // A junk line can hold line ends of its own and add to that.
  const int lines = d.Chance(10) ? d.Between(100, 106) : d.Between(80, 99);
  for (int n = 0; n < lines; ++n) bytes += DocumentLine(d) + "\r\n";
  return bytes;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // The loop variable is unsigned so that bytes from 128 up do not become negative indexes.
  for (unsigned char c : bytes) (out += kDigits[c >> 4]) += kDigits[c & 15];
  return out;
}

// Takes only the lower-case digits that Hex writes. Empty text is valid and gives an empty file;
// after a failure `out` may hold the bytes decoded so far.
bool Unhex(std::string_view hex, std::string& out) {
  const auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = value(hex[i]), low = value(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

SessionPlan DrawPlan(unsigned seed, int start, int keyCount) {
  Draw d(seed, start);
  SessionPlan plan;
  plan.seed = seed;
  plan.start = start;
  // Three starts in a row go through all three modes: starts 0, 1, 2 give modes 1, 2, 3.
  const int mode = start % 3 + 1;
  plan.files.emplace_back("VARN.CFG", Configuration(d, mode));
  plan.files.emplace_back("VARN.MAC", MacroLibrary(d));
  plan.files.emplace_back(kDocumentName, Document(d));
  plan.commandTail = kDocumentName;
  const tarvex_test::RandomKeys mix;
  // The keys are drawn last, so another keyCount leaves the files as they are and only shortens or
  // extends the list.
  for (int i = 0; i < keyCount; ++i) plan.keys.emplace_back(mix.Next(d.random()));
  return plan;
}

std::string ReplayText(const SessionPlan& plan) {
  std::string text = std::string(kReplayHeader) + "\n";
  text += "seed " + std::to_string(plan.seed) + "\nstart " + std::to_string(plan.start) + "\n";
  // The name ends at the first space, so it must not contain one. Hexadecimal keeps line ends and
  // other raw bytes from breaking the line format.
  for (const auto& [name, bytes] : plan.files) text += "file " + name + " " + Hex(bytes) + "\n";
  text += "tail " + plan.commandTail + "\nkeys\n";
  for (const std::string& key : plan.keys) text += key + "\n";
  return text;
}

// On failure `error` says why, and `plan` may be partly filled if the header was right. On success
// `error` is left alone.
bool ParseReplay(const std::string& text, SessionPlan& plan, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kReplayHeader) {
    error = "not a soak replay file";
    return false;
  }
  plan = SessionPlan{};
  bool keys = false;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    // After the "keys" line every line that is not empty is a key, taken without a check of its
    // name. That is why the keys come last in the text.
    if (keys) {
      if (!line.empty()) plan.keys.push_back(line);
      continue;
    }
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (word == "keys") {
      keys = true;
    } else if (word == "seed" || word == "start") {
      const char* end = rest.data() + rest.size();
      const auto read = word == "seed" ? std::from_chars(rest.data(), end, plan.seed)
                                       : std::from_chars(rest.data(), end, plan.start);
      // The number must fill the whole rest of the line: "12x", an empty value and one too large
      // for its type are refused.
      if (read.ec != std::errc() || read.ptr != end) {
        error = "line " + std::to_string(number) + ": " + word + " is not a number";
        return false;
      }
    } else if (word == "tail") {
      plan.commandTail = rest;
    } else if (word == "file") {
      const size_t split = rest.find(' ');
      std::string bytes;
      if (split == std::string::npos || !Unhex(std::string_view(rest).substr(split + 1), bytes)) {
        error = "line " + std::to_string(number) + ": a file line is a name and hexadecimal bytes";
        return false;
      }
      plan.files.emplace_back(rest.substr(0, split), bytes);
    } else {
      error = "line " + std::to_string(number) + ": unknown entry \"" + word + "\"";
      return false;
    }
  }
  // The "keys" line is required, but a list with no key after it is accepted.
  if (!keys) error = "no keys";
  return keys;
}

}  // namespace tarvex_soak
