// Printing documents: lines with their codes in place, pages, the window lines, paging and ports.
#pragma once

#include "tarvex/core/program.h"

namespace tarvex {

// Lines first to last of the document, each with its codes' macros in place and CR LF.
void PrintLines(Program& p, int first, int last);
// The whole document: the START macro once, then pages of top margin, up to linesPerPage lines and the
// form-feed macro.
void PrintDocument(Program& p);
// Asks for 1 to 7 and prints that many lines from the top of the text window. False when left with ESC.
bool PrintWindow(Program& p);
// Asks for the text lines per page and the top margin.
void PagingDialog(Program& p);
// Options "Print text" and "Change output port ".
void PrintMenu(Program& p);
void PortsMenu(Program& p);

}  // namespace tarvex
