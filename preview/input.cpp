#include "preview/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace preview {

std::string ReadPieces(const std::string& name, size_t limit, std::string_view limitText,
                       const std::function<bool(std::string_view)>& take) {
  bool stdinput = name.empty() || name == "-";
  std::string shown = stdinput ? std::string("standard input") : name;
  int fd = stdinput ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read " + name + ": " + std::strerror(errno);
  std::vector<char> buf(1 << 16);
  size_t total = 0;
  std::string error;
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + shown + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > limit - total) {
      error = shown + " is longer than " + std::string(limitText) + ", the most a print job may be; not drawn";
      break;
    }
    total += static_cast<size_t>(n);
    if (!take(std::string_view(buf.data(), static_cast<size_t>(n)))) break;
  }
  if (!stdinput) close(fd);
  return error;
}

}  // namespace preview
