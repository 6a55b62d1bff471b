// Where the virtual printer's bytes come from: a stream read until its end (a file, standard input, a pipe),
// a FIFO kept open across its writers, or a file that another program keeps appending to.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace preview {

enum class SourceStatus : uint8_t {
  kData,         // bytes were appended
  kTimeout,      // none came within the time given
  kInterrupted,  // a signal came while waiting
  kEnd,          // the input has ended: no more bytes will come
  kError,        // reading failed: the message says why
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Appends what can be read now, or waits up to `timeoutMs` (negative: without limit) for some. Signals are
  // let in only while waiting, with the mask given at creation.
  virtual SourceStatus Read(std::string& out, int timeoutMs) = 0;
  // Why the last read failed, or a notice about the input (a file cut short, a new file under the name).
  virtual std::string TakeMessage() = 0;
};

// The input as a stream: `name` empty or "-" is standard input. A FIFO is opened for reading and writing,
// so that writers may open and close it again and again without ending the input. `waitMask` is the signal
// mask while waiting. Empty with `error` set when it cannot be opened.
std::unique_ptr<ByteSource> OpenStream(const std::string& name, const sigset_t& waitMask, std::string& error);

// A file that grows: read from its end (or its start), then whatever is appended. A file cut shorter than
// what was read is read again from its start; when the name comes to mean another file (a rotated log),
// the rest of the old one is read, then the new one from its start.
std::unique_ptr<ByteSource> OpenFollow(const std::string& path, bool fromStart, const sigset_t& waitMask,
                                       std::string& error);

}  // namespace preview
