/*
 * Turns the entries recorded during interpretation into a table for people to read. An entry holds
 * an offset and a length but not its bytes, so these are cut out of the stream again, and the
 * caller must pass the very stream that was interpreted. Entries and warnings are walked side by
 * side in a single pass, which relies on both being in ascending order of offset. Text is shown
 * with its place on the page, the rest with byte values, name and meaning.
 */
#include "preview/explain.h"

#include <cstdio>

#include "console/cp437.h"

namespace preview {
namespace {

constexpr size_t kBytesColumn = 22;
constexpr size_t kNameColumn = 9;

// A text that fills or exceeds the width still gets one space, so neighbouring columns do not run
// together.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  else text += ' ';
  return text;
}

// Eight digits and two spaces match the width of the "offset" heading. A 64-bit size has at most
// 20 digits, so the two spaces and the NUL still fit the buffer.
std::string Offset(size_t offset) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%8zu  ", offset);
  return buf;
}

std::string Inches(int32_t distance) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%.2f in", static_cast<double>(distance) / kInch);
  return buf;
}

// Writes the first `shown` bytes and counts the rest: seven bytes with four shown give "27 75 3 0
// +3", to which the caller adds " data".
std::string Decimal(std::string_view bytes, size_t shown) {
  std::string out;
  for (size_t i = 0; i < shown && i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(static_cast<uint8_t>(bytes[i]));
  }
  if (bytes.size() > shown) out += " +" + std::to_string(bytes.size() - shown);
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) console::AppendUtf8(out, console::Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out + "\"";
}

}  // namespace

std::string FormatListing(std::string_view stream, const Listing& listing, const PageModel& model,
                          const ProfileTraits& profile) {
  std::string out = "Printer: " + std::string(profile.title) + "\n";
  out += "  offset  " + Padded("bytes", kBytesColumn) + Padded("command", kNameColumn) + "meaning\n";
  size_t warning = 0;
  for (const ListingEntry& e : listing) {
    std::string_view bytes = stream.substr(e.offset, e.length);
    out += Offset(e.offset);
    if (e.kind == ListingEntry::Kind::kText) {
      out += Padded(Quoted(bytes), kBytesColumn + kNameColumn) + "text: page " + std::to_string(e.page) + ", " + Inches(e.x) + " across, " +
             Inches(e.y) + " down\n";
    } else {
      std::string decimal = Decimal(bytes, e.shown);
      if (e.length > e.shown) decimal += " data";
      out += Padded(decimal, kBytesColumn) + Padded(e.name, kNameColumn) + e.meaning + "\n";
    }
    // Takes the warnings raised up to the end of this entry: one at offset 10 of length 3 gets
    // those at 10 to 12. The index carries on to the next entry, so no warning is printed twice.
    for (; warning < model.warnings.size() && model.warnings[warning].offset < e.offset + e.length; ++warning)
      out += Offset(model.warnings[warning].offset) + "warning: " + model.warnings[warning].text + "\n";
  }
  // Warnings that lie beyond the last entry, or all of them when the listing is empty.
  for (; warning < model.warnings.size(); ++warning)
    out += Offset(model.warnings[warning].offset) + "warning: " + model.warnings[warning].text + "\n";
  size_t pages = model.pages.size();
  out += std::to_string(stream.size()) + " bytes, " + std::to_string(pages) + (pages == 1 ? " page, " : " pages, ") +
         std::to_string(model.warnings.size()) + (model.warnings.size() == 1 ? " warning\n" : " warnings\n");
  return out;
}

}  // namespace preview
