// The control codes.
#include <iterator>

#include "preview/handlers.h"

namespace preview {
namespace {

void Nothing(Machine& m) { m.Say("ignored"); }
void Bell(Machine& m) { m.Say("bell (no effect on the page)"); }
void SelectPrinter(Machine& m) { m.Say("select printer (no effect on the page)"); }
void DeselectPrinter(Machine& m) { m.Say("deselect printer (no effect on the page)"); }

void Bs(Machine& m) {
  m.Say("backspace");
  Backspace(m);
}

void Ht(Machine& m) {
  m.Say("horizontal tab ");
  HorizontalTab(m);
}

void Lf(Machine& m) {
  // Said before the feed, so that it names the spacing this line feed uses.
  m.Say("line feed ", InchText(m.s.lineSpacing));
  LineFeed(m);
}

void Vt(Machine& m) {
  m.Say("vertical tab: ");
  VerticalTab(m);
}

void Ff(Machine& m) {
  // The number is taken before FormFeed runs, while the page that ends is still the current one.
  m.Say("form feed: page ", static_cast<long>(m.PageNumber()), " ends");
  FormFeed(m);
}

void Cr(Machine& m) {
  m.Say(m.s.autoLineFeed ? "carriage return and line feed" : "carriage return");
  CarriageReturn(m);
}

void ShiftOut(Machine& m) {
  // Kept apart from the lasting `doubleWidth`, so that ending the one-line form leaves the other
  // as it was; either of them doubles the characters.
  m.s.lineDoubleWidth = true;
  m.Say("double width to the end of the line");
}

void ShiftIn(Machine& m) {
  // Set before CpiText is called, so that the text tells the new pitch. At 15 cpi the flag is
  // stored but does not alter the width.
  m.s.condensed = true;
  m.Say("condensed on: ", CpiText(m));
}

// Condensed off; on the Proprinter DC2 is 10 cpi, so it also ends elite.
void Dc2(Machine& m) {
  m.s.condensed = false;
  if (m.profile.profile == Profile::kProprinter) {
    m.s.pitch = Pitch::k10;
    m.Say("10 cpi: condensed and elite off");
  } else {
    m.Say("condensed off: ", CpiText(m));
  }
}

void Dc4(Machine& m) {
  // Text stays double width if the lasting `doubleWidth` is on.
  m.s.lineDoubleWidth = false;
  m.Say("one-line double width off");
}

void Cancel(Machine& m) {
  CancelLine(m);
  m.Say("cancel: the text of this line so far is not printed");
}

// NUL and DEL have rows so that they are named and reported as ignored.
constexpr Control kControls[] = {
    {0, "NUL", Nothing},        {7, "BEL", Bell},      {8, "BS", Bs},            {9, "HT", Ht},
    {10, "LF", Lf},             {11, "VT", Vt},        {12, "FF", Ff},           {13, "CR", Cr},
    {14, "SO", ShiftOut},       {15, "SI", ShiftIn},   {17, "DC1", SelectPrinter}, {18, "DC2", Dc2},
    {19, "DC3", DeselectPrinter}, {20, "DC4", Dc4},    {24, "CAN", Cancel},      {127, "DEL", Nothing},
};

}  // namespace

const Control* FindControl(uint8_t code) {
  // A linear search over codes below 128. A control sent with its high bit set finds no row unless
  // the caller takes off 128 first: 138 is not found, 10 is LF.
  for (const Control& c : kControls)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace preview
