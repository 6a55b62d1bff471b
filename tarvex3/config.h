// Reading VARN.CFG with the front end's key set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tarvex3/settings.h"

namespace tarvex3 {

// The most of a configuration file that is read: what lies past it is ignored, and so is the line it cuts.
inline constexpr size_t kMaxConfigBytes = size_t{64} << 20;

// Reads the configuration file at `path` (a DOS-style name, found on disk case-insensitively) into the
// settings and the colour table, line by line, up to kMaxConfigBytes. Returns 0 when it opened, else the
// failure number of opening it (2 no such file, 3 no such directory, 5 access denied, ...); then every
// setting keeps its value. A read error after the open is not reported: what was read is applied.
uint16_t ReadFrontEndConfig(const std::string& path, FrontEndSettings& settings, ColourTable& colours);

// Applies the entries of a configuration file's bytes, in order. A line (ended by CR LF, a lone CR or a
// lone LF; a Ctrl-Z ends the file) holds the key in columns 1-5, two characters that are skipped and the
// value field from column 8 (at most 80 characters; the rest of the line is dropped). The value is the
// field's text after any leading "/", up to the next "/" (a comment), cut to seven characters. A line
// with an unknown key, or whose number or colour is not valid, changes nothing; a flag key switches its
// flag on whatever follows it, even alone on a line. Past kMaxConfigBytes nothing is read.
void ApplyFrontEndConfig(std::string_view bytes, FrontEndSettings& settings, ColourTable& colours);

}  // namespace tarvex3
