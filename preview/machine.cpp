/*
 * Opens a machine on one empty page in its power-on state, and restores that state on later resets
 * while the paper position and line bookkeeping carry over.
 */
#include "preview/machine.h"

namespace preview {

Machine::Machine(const Options& options, Listing* explain)
    : profile(Traits(options.profile)), paper(options.paper), listing(explain) {
  model.width = paper.width;
  // Needed before ResetState, whose SetPageLength writes to the last page.
  model.pages.push_back(Page{});
  ResetState(*this);
}

void ResetState(Machine& m) {
  PrinterState kept = m.s;
  m.s = PrinterState{};
  m.s.x = kept.x;
  m.s.y = kept.y;
  m.s.lineGlyphs = kept.lineGlyphs;
  m.s.lineRules = kept.lineRules;
  m.s.lowestMark = kept.lowestMark;
  m.s.rightMargin = m.paper.PrintableWidth();
  m.s.italicTable = m.profile.italicTableAtStart;
  SetPageLength(m, m.paper.length);
}

}  // namespace preview
