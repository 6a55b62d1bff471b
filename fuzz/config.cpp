// VARN.CFG of tarvex: any file is read without a crash, leaves settings inside their limits, and the program
// then draws its screen, types, wraps, tabs and opens its menus with them.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Longer files add nothing that a shorter one cannot reach, and each line may allocate a document.
  if (size > 4096) return 0;
  tarvex_fuzz::HeadlessTarvex program(tarvex_fuzz::Text(data, size));
  tarvex_test::Harness& h = program.h;
  // ESC for the box of a file that cannot be read, a key for the banner, then a little editing.
  h.Start("Esc Space a b Space c d Tab e Enter f Space g Right Right End Home Esc O Esc Esc F2 Up Enter");

  const tarvex::Settings& s = h.settings;
  const std::string values = " (left " + std::to_string(s.leftMargin) + ", right " + std::to_string(s.rightMargin) +
                             ", top " + std::to_string(s.topMargin) + ", lines " + std::to_string(s.linesPerPage) +
                             ", mode " + std::to_string(s.startMode) + ", capacity " + std::to_string(s.capacity) + ")";
  tarvex_fuzz::Check(s.leftMargin >= 1 && s.leftMargin <= 75, "left margin out of range" + values);
  tarvex_fuzz::Check(s.rightMargin > s.leftMargin, "right margin not right of the left one" + values);
  tarvex_fuzz::Check(s.topMargin >= 0 && s.topMargin <= 20, "top margin out of range" + values);
  tarvex_fuzz::Check(s.linesPerPage >= 1, "lines per page below 1" + values);
  tarvex_fuzz::Check(s.startMode >= 1 && s.startMode <= 3, "start mode out of range" + values);
  tarvex_fuzz::Check(s.capacity >= 100, "capacity below 100" + values);
  tarvex_fuzz::Check(h.BrokenInvariant().empty(), h.BrokenInvariant() + values);
  return 0;
}
