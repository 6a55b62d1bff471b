// VARN.CFG of tarvex3: any file leaves every colour in 0 to 15 and the left margin in 1 to 75, switches no
// flag off, ends at a Ctrl-Z, and is read line by line: reading it in two pieces cut after a line end gives
// what reading it whole gives.
//
// Input: a byte that chooses where to cut, then the file.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tarvex3/config.h"

namespace {

struct Read {
  tarvex3::FrontEndSettings settings;
  tarvex3::ColourTable colours;
  bool operator==(const Read&) const = default;
};

Read Defaults() {
  Read read;
  tarvex3::SetDefaultSettings(read.settings);
  tarvex3::SetDefaultColours(read.colours);
  return read;
}

Read Apply(Read read, std::string_view bytes) {
  tarvex3::ApplyFrontEndConfig(bytes, read.settings, read.colours);
  return read;
}

// A place just after a line end: after an LF, or after a CR that no LF follows.
bool AfterLineEnd(std::string_view bytes, size_t at) {
  if (at == 0 || at >= bytes.size()) return false;
  return bytes[at - 1] == '\n' || (bytes[at - 1] == '\r' && bytes[at] != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view file = tarvex_fuzz::Text(data + 1, size - 1);
  const Read whole = Apply(Defaults(), file);

  const tarvex3::ColourTable& c = whole.colours;
  for (uint8_t colour : {c.normalFg, c.normalBg, c.mainMenuColours.fg, c.mainMenuColours.bg, c.mainMenuColours.hotFg,
                         c.subMenuColours.fg, c.subMenuColours.bg, c.subMenuColours.hotFg, c.innerMenuColours.fg,
                         c.innerMenuColours.bg, c.innerMenuColours.hotFg, c.spareFg, c.spareBg, c.helpFg, c.helpBg,
                         c.errorFg, c.errorBg})
    tarvex_fuzz::Check(colour <= 15, "colour " + std::to_string(colour) + " from " + tarvex_fuzz::Shown(file));
  tarvex_fuzz::Check(whole.settings.leftMargin >= 1 && whole.settings.leftMargin <= 75,
                     "left margin " + std::to_string(whole.settings.leftMargin) + " from " + tarvex_fuzz::Shown(file));

  Read on = Defaults();
  for (bool* flag : {&on.settings.numericParameter, &on.settings.noBeep, &on.settings.insertMode, &on.settings.wordWrap,
                     &on.settings.autoIndent, &on.settings.effectsOption, &on.settings.justification,
                     &on.settings.autoSave})
    *flag = true;
  const Read after = Apply(on, file);
  const tarvex3::FrontEndSettings& f = after.settings;
  tarvex_fuzz::Check(f.numericParameter && f.noBeep && f.insertMode && f.wordWrap && f.autoIndent && f.effectsOption &&
                         f.justification && f.autoSave,
                     "a flag was switched off by " + tarvex_fuzz::Shown(file));

  const size_t end = file.find('\x1a');
  if (end != std::string_view::npos)
    tarvex_fuzz::Check(Apply(Defaults(), file.substr(0, end)) == whole,
                       "what follows a Ctrl-Z was read: " + tarvex_fuzz::Shown(file));

  const size_t cut = data[0] * file.size() / 256;
  for (size_t at = cut; at < file.size() && at < end; ++at) {
    if (!AfterLineEnd(file, at)) continue;
    tarvex_fuzz::Check(Apply(Apply(Defaults(), file.substr(0, at)), file.substr(at)) == whole,
                       "cut at " + std::to_string(at) + ", " + tarvex_fuzz::Shown(file) + " reads otherwise");
    break;
  }
  return 0;
}
