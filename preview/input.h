// Reading the printer bytes: a file or standard input, in pieces, never whole in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace preview {

// The largest stream the program takes: far above any print job (a page of 360 dpi bit images is a few
// megabytes), and the bound of what reading may cost.
inline constexpr size_t kMaxInput = size_t{1} << 30;
inline constexpr std::string_view kMaxInputText = "1 GiB";

// Hands the bytes of `name` ("" or "-": standard input) to `take` piece by piece, in order. Returns empty,
// or the message of the failure: unreadable, or longer than `limit` bytes (`limitText`), in which case the
// pieces past the limit are not handed on. Reading stops, with no message, when `take` returns false.
std::string ReadPieces(const std::string& name, size_t limit, std::string_view limitText,
                       const std::function<bool(std::string_view)>& take);

}  // namespace preview
