// The whole program: a configuration, a document and keys together, through the headless console, with the
// invariants of the document and the cursor checked each time the main loop waits for a key.
//
// Input: VARN.CFG, a zero byte, the document (loaded at start unless the mode is Line mode), a zero byte, then
// one byte per key (a key of the soak's mix, chosen by the byte's value). Without a zero byte the input is
// only keys, with no configuration file and no document.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tests/soak/random_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = tarvex_fuzz::Text(data, size);
  std::string_view config = tarvex_test::kNoConfig, document, keys = input;
  bool haveDocument = false;
  if (const size_t first = input.find('\0'); first != std::string_view::npos) {
    config = input.substr(0, first);
    keys = input.substr(first + 1);
    if (const size_t second = keys.find('\0'); second != std::string_view::npos) {
      document = keys.substr(0, second);
      keys = keys.substr(second + 1);
      haveDocument = true;
    }
  }

  tarvex_fuzz::HeadlessTarvex program(config);
  tarvex_test::Harness& h = program.h;
  if (haveDocument) h.dir.Write("DOC.TXT", document);

  std::string script = "Space";
  for (unsigned char byte : keys) (script += ' ') += tarvex_test::RandomKeys::OfByte(byte);
  bool turnBegun = false;
  h.beforeEachTurn = [&turnBegun] { turnBegun = true; };
  h.con.onShow = [&](const console::Screen&) {
    if (!turnBegun) return;
    turnBegun = false;
    if (const std::string broken = h.BrokenInvariant(); !broken.empty())
      tarvex_fuzz::Fail(broken + " after " + std::to_string(h.con.keysRead) + " keys: " + script);
  };
  h.Start(script, haveDocument ? "DOC.TXT" : "");
  return 0;
}
