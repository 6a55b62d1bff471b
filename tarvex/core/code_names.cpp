/*
 * Looks up the fixed display name of an effect code byte in a constant table, after a range check.
 */
#include "tarvex/core/code_names.h"

#include <array>

namespace tarvex {

namespace {
constexpr std::array<std::string_view, 32> kCodeNames = {
    "NLQON", "ELTON", "ENLON", "CONON", "BLDON", "UNDON", "DBLON", "PROON", "ITLON", "SUPON", "SUBON",
    "NLQOF", "ELTOF", "ENLOF", "CONOF", "BLDOF", "UNDOF", "DBLOF", "PROOF", "NULL",  "ITLOF", "SUPOF",
    "SUBOF", "MACRO", "LFEED", "NULL",  "FFEED", "CHCAR", "LNSPC", "MSSPC", "PGLEN", "USRCD",
};
// Entry i names byte i + 1, so a name added or dropped mid-table stops the build here.
static_assert(kCodeNames[4] == "BLDON" && kCodeNames[19] == "NULL" && kCodeNames[31] == "USRCD");
}  // namespace

std::string_view CodeName(int codeByte) {
  if (codeByte < 1 || codeByte > 32) return "NULL";
  return kCodeNames[codeByte - 1];
}

}  // namespace tarvex
