/*
 * Covers the moments when a full-screen program does not hold the terminal: option texts go
 * through stdio and yield an exit status, a failed open becomes a message and a null pointer, and
 * the last line bypasses stdio.
 */
#include "console/platform/program_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "console/platform/write_all.h"
#include "console/pure/visible_bytes.h"

namespace console {

int AnswerStandardOption(int argc, char** argv, std::string_view help, std::string_view version) {
  if (argc != 2) return -1;
  const std::string_view arg = argv[1];
  const std::string_view* text = arg == "--help" ? &help : arg == "--version" ? &version : nullptr;
  if (text == nullptr) return -1;
  const bool written = std::fwrite(text->data(), 1, text->size(), stdout) == text->size();
  // Buffered text may fail only when flushed, so both results count; the flush runs even after a
  // short fwrite.
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

void SayOnTheWayOut(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fflush(stderr);
  int fd = STDERR_FILENO;
  struct stat st {};
  // A regular file is left out: reopened, it would be written from offset 0, over what is already
  // there.
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    // A descriptor of its own, so that making it non-blocking changes nothing for the others that share
    // standard error (the shell).
    const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
      WriteWithin(own, text, kRestoreDeadlineMs);
      close(own);
      return;
    }
  }
  // Also reached when the reopen fails.
  WriteAll(fd, text);
}

std::unique_ptr<TerminalConsole> OpenTerminalOrExplain(const Environment& env, std::string_view program) {
  try {
    return TerminalConsole::Open(env);
  } catch (const std::exception& e) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %s (a full-screen program: see %s --help)\n", name.c_str(),
                 VisibleBytes(e.what()).c_str(), name.c_str());
    return nullptr;
  }
}

}  // namespace console
