#include "tarvex/editing/reform.h"

namespace tarvex {

void ReformParagraph(Program&) {}
void CentreLine(Program&) {}

}  // namespace tarvex
