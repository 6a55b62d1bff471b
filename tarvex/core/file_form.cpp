/*
 * Turns a file's bytes into CP437 document text and gives that text back in the file's form.
 * ReadFileText settles the form on loading; AppendInForm and LineEndOf then follow the same
 * FileForm for each line, so reading and writing must agree on it. No state is kept between calls.
 */
#include "tarvex/core/file_form.h"

#include <array>

#include "console/pure/utf8_text.h"

namespace tarvex {

namespace {

struct CharsetName {
  std::string_view name;
  Charset charset;
};
constexpr std::array<CharsetName, 5> kCharsetNames = {{
    {"", Charset::Auto},
    {"auto", Charset::Auto},
    {"utf-8", Charset::Utf8},
    {"utf8", Charset::Utf8},
    {"cp437", Charset::Cp437},
}};

// Folds A to Z in `a` only, so `b` must be lower case already: "UTF-8" matches "utf-8", but not
// the other way round.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

// Both arrays are indexed by LineEnd and must keep the order of its enumerators.
constexpr std::array<std::string_view, 3> kLineEndNames = {"CR LF", "LF", "CR"};
constexpr std::array<std::string_view, 3> kLineEnds = {"\r\n", "\n", "\r"};

}  // namespace

std::optional<Charset> CharsetSetting(const console::Environment& env) {
  const std::string value = env.GetOr(std::string(kCharsetVariable), "");
  for (const CharsetName& n : kCharsetNames) {
    if (SameLetters(value, n.name)) return n.charset;
  }
  return std::nullopt;
}

Charset CharsetOf(const console::Environment& env) { return CharsetSetting(env).value_or(Charset::Auto); }

FileForm NewDocumentForm(Charset charset) {
  if (charset != Charset::Utf8) return FileForm{};
  return FileForm{.utf8 = true, .lineEnd = LineEnd::Lf, .byteOrderMark = false, .lastLineEnded = true};
}

std::string FormName(const FileForm& form) {
  if (!form.utf8) return "DOS text, CR LF";
  std::string name = "UTF-8, " + std::string(kLineEndNames[static_cast<size_t>(form.lineEnd)]);
  if (form.byteOrderMark) name += ", BOM";
  return name;
}

FileText ReadFileText(std::string bytes, Charset charset, ReadEnd end) {
  const bool brokenOff = end == ReadEnd::BrokenOff;
  FileText text;
  if (charset != Charset::Cp437) {
    const bool mark = bytes.starts_with(console::kByteOrderMark);
    const std::string_view utf8 = std::string_view(bytes).substr(mark ? console::kByteOrderMark.size() : 0);
    // A look first: a DOS file is taken as it is, without a copy.
    const console::Utf8Reading look = console::ReadUtf8(utf8, nullptr, brokenOff);
    // Plain ASCII is well formed too, so without a mark it stays DOS text under auto and becomes
    // UTF-8 only under utf-8.
    if (look.wellFormed && (mark || look.multiByte || charset == Charset::Utf8)) {
      text.form = FileForm{.utf8 = true, .lineEnd = LineEnd::Lf, .byteOrderMark = mark, .lastLineEnded = true};
      std::string converted;
      // A placed character becomes one byte and takes at least one in UTF-8, so the input size is
      // room enough.
      converted.reserve(look.Placed() ? utf8.size() : look.unplacedAt);
      const console::Utf8Reading r = console::ReadUtf8(utf8, &converted, brokenOff);
      text.bytes = std::move(converted);
      if (!r.Placed()) text.unplaced = r.unplaced;
      return text;
    }
  }
  // Malformed UTF-8 ends here even after a byte order mark, whose bytes then stay in the text.
  text.bytes = std::move(bytes);
  return text;
}

void AppendInForm(std::string& out, std::string_view line, const FileForm& form) {
  if (form.utf8)
    console::AppendCp437AsUtf8(out, line);
  else
    out.append(line);
}

std::string_view LineEndOf(const FileForm& form) {
  return form.utf8 ? kLineEnds[static_cast<size_t>(form.lineEnd)] : kLineEnds[0];
}

}  // namespace tarvex
