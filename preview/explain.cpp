#include "preview/explain.h"

#include <cstdio>

#include "console/pure/cp437.h"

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

// The shown bytes of an entry `length` bytes long; the rest is given as a count.
std::string Decimal(std::string_view shown, size_t length) {
  std::string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(static_cast<uint8_t>(shown[i]));
  }
  if (length > shown.size()) out += " +" + std::to_string(length - shown.size());
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) console::AppendUtf8(out, console::Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out + "\"";
}

}  // namespace

std::string ListingHeader(const ProfileTraits& profile) {
  return "Printer: " + std::string(profile.title) + "\n" + "  offset  " + Padded("bytes", kBytesColumn) +
         Padded("command", kNameColumn) + "meaning\n";
}

std::string FormatEntries(const Listing& listing) {
  std::string out;
  for (const ListingEntry& e : listing) {
    out += Offset(e.offset);
    if (e.kind == ListingEntry::Kind::kText) {
      out += Padded(Quoted(e.bytes), kBytesColumn + kNameColumn) + "text: page " + std::to_string(e.page) + ", " +
             Inches(e.x) + " across, " + Inches(e.y) + " down\n";
    } else {
      std::string decimal = Decimal(e.bytes, e.length);
      if (e.length > e.shown) decimal += " data";
      out += Padded(decimal, kBytesColumn) + Padded(e.name, kNameColumn) + e.meaning + "\n";
    }
    for (const Warning& w : e.warnings) out += Offset(w.offset) + "warning: " + w.text + "\n";
  }
  return out;
}

std::string ListingSummary(size_t bytes, const PageModel& model) {
  size_t pages = model.pagesTaken + model.pages.size();
  std::string out = std::to_string(bytes) + " bytes, " + std::to_string(pages) + (pages == 1 ? " page, " : " pages, ");
  if (model.pagesNotKept > 0) out += std::to_string(model.pagesNotKept) + " more page breaks not kept, ";
  return out + std::to_string(model.warningCount) + (model.warningCount == 1 ? " warning\n" : " warnings\n");
}

std::string FormatListing(std::string_view stream, const Listing& listing, const PageModel& model,
                          const ProfileTraits& profile) {
  return ListingHeader(profile) + FormatEntries(listing) + ListingSummary(stream.size(), model);
}

}  // namespace preview
