// Reforming a paragraph between the margins, and centring a line.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

void ReformParagraph(Program& p);  // F4
void CentreLine(Program& p);       // F6

}  // namespace tarvex
