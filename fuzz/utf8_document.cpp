// UTF-8 documents: any bytes read as UTF-8 (under the setting utf-8) and written back give the same bytes
// whenever the read succeeds (the file is UTF-8 with at least one line, every character has its byte, and the
// lines end alike); and whatever was read, writing it and reading that again gives the same lines and form.
//
// Input: the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tarvex/menus/file_commands.h"

namespace {

std::string Written(const tarvex::DocumentFile& file) {
  return tarvex::DocumentBytes(tarvex::LineRange(file.lines), tarvex::EffectCodes::Kept, file.form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(tarvex_fuzz::Text(data, size));
  const tarvex::DocumentFile file = tarvex::ReadDocumentFile(bytes, tarvex::Charset::Utf8);
  if (!file.form.utf8 || !file.refusal.empty()) return 0;
  const std::string written = Written(file);
  if (!file.mixedEnds && !file.lines.empty())
    tarvex_fuzz::Check(written == bytes, "read as UTF-8 and written back, " + tarvex_fuzz::Shown(bytes) +
                                             " became " + tarvex_fuzz::Shown(written));
  const tarvex::DocumentFile again = tarvex::ReadDocumentFile(written, tarvex::Charset::Utf8);
  tarvex_fuzz::Check(again.refusal.empty() && again.form == file.form && again.lines == file.lines,
                     "written as " + tarvex_fuzz::Shown(written) + ", the file read back otherwise");
  return 0;
}
