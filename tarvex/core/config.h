// VARN.CFG: macro lines, keyword lines and colour lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tarvex/core/program.h"

namespace tarvex {

// The position in each table is the effect or control number (1-based).
inline constexpr std::array<std::string_view, kEffectCount> kEffectAbbreviations = {
    "NLQ", "ELT", "ENL", "CON", "BLD", "UND", "DBL", "PRO", "ITL", "SUP", "SUB"};
inline constexpr std::array<std::string_view, kControlCount> kControlAbbreviations = {
    "LFE", "FFE", "CHC", "LNS", "MSS", "PGL", "RES"};

inline constexpr std::string_view kConfigFileName = "VARN.CFG";

// Reads the configuration at `path` into the settings. Any failure ends the reading and is thrown to the
// caller (console::Failure, std::bad_alloc), who shows the error box "Error trying to read VARN.CFG "
// (RunFileOperation with msg::kReadConfig); what was read before it stays.
void ReadConfiguration(Program& p, const std::string& path);

// One line of the file. Throws console::Failure for what ends the reading (a number beyond 16 bits, a
// printer port that cannot be selected, a capacity that cannot be allocated).
void ApplyConfigurationLine(Program& p, std::string_view line);

// A number as the file writes it: leading blanks skipped, reading stops at the first character that cannot
// belong to a number, nothing readable is 0; rounded to a whole number. Throws Failure 201 beyond 16 bits.
int ReadConfigNumber(std::string_view text);

// The ruler for the current margins with tab stops from a TBPOS value ("010,020,030"): blanks, the left mark,
// rule and the right mark at the right margin; with the right margin not right of the left one, it ends at the
// left mark.
std::string BuildRuler(int leftMargin, int rightMargin, std::string_view tabFields);

}  // namespace tarvex
