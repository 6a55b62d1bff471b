#include "tests/soak/fault_report.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_SOAK_SANITIZED 1
#endif
#endif

#if defined(TARVEX_SOAK_SANITIZED)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarvex_soak {

namespace {

// Fixed-size texts, so that a signal handler can read them while the main thread may be changing nothing.
struct FaultContext {
  char program[1024] = "soak";
  char replayFile[1024] = "";
  char keepAs[1024] = "";
  char where[128] = "";
  char root[1024] = "";
  std::atomic<bool> reported{false};
  std::atomic<bool> kept{true};  // false once a replay file could not be kept: the temporary one must stay
  std::atomic<long> keysRead{0};
  int trialFd = -1;  // in a trial's child: where the fault is written, instead of told and kept
};

FaultContext context;

void Copy(char (&to)[1024], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

void Say(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Copies the replay file with system calls only (a signal handler runs this too).
bool KeepReplayFile() {
  const int in = open(context.replayFile, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(context.keepAs, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = out >= 0;
  char buffer[8192];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    ok = n > 0 && write(out, buffer, static_cast<size_t>(n)) == n;
  }
  close(in);
  if (out >= 0) close(out);
  return ok;
}

// Not in a signal handler: the soak's temporary directory goes when it ends on a fault, unless it holds the
// only copy of the replay file.
void RemoveTemporaryRoot() {
  std::error_code ec;
  if (context.trialFd >= 0) return;  // a trial's child leaves it to the soak that runs the trials
  if (context.root[0] != '\0' && context.kept) std::filesystem::remove_all(context.root, ec);
}

// The seed, the start and the replay file. Safe in a signal handler.
void Tell(const char* what) {
  Say("\nsoak: FAULT in ");
  Say(context.where);
  Say(": ");
  Say(what);
  Say("\n");
  const bool kept = context.keepAs[0] != '\0' && KeepReplayFile();
  if (!kept && context.keepAs[0] != '\0') context.kept = false;
  if (kept) {
    Say("soak: the keys of that start are in ");
    Say(context.keepAs);
    Say("\nsoak: run them again with: ");
    Say(context.program);
    Say(" --replay ");
    Say(context.keepAs);
    Say("\nsoak: and make them fewer with: --replay ");
    Say(context.keepAs);
    Say(" --shrink SMALLER.keys\n");
  } else if (context.replayFile[0] != '\0') {
    Say("soak: the keys of that start are in ");
    Say(context.replayFile);
    Say("\n");
  }
}

// A trial's end, for the process that runs the trials: the keys read, a blank and the fault (nothing when there
// was none). Safe in a signal handler.
void WriteTrialFault(const char* what) {
  char number[24];
  char* at = number + sizeof number;
  *--at = ' ';
  unsigned long n = static_cast<unsigned long>(std::max(0L, context.keysRead.load()));
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const auto put = [](const char* text, size_t left) {
    while (left > 0) {
      const ssize_t written = write(context.trialFd, text, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text += written;
      left -= static_cast<size_t>(written);
    }
  };
  put(at, static_cast<size_t>(number + sizeof number - at));
  put(what, std::strlen(what));
}

// Once per process: a second fault while the first is being reported (a signal, the watchdog) adds nothing.
void Announce(const char* what) {
  if (context.reported.exchange(true)) return;
  if (context.trialFd >= 0) {
    WriteTrialFault(what);
  } else {
    Tell(what);
  }
}

[[noreturn]] void OnTerminate() {
  std::string what = "uncaught exception";
  if (std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      int status = 0;
      std::unique_ptr<char, void (*)(void*)> type(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                   std::free);
      what = std::string("uncaught ") + (type ? type.get() : typeid(e).name()) + ": " + e.what();
    } catch (...) {
      what = "uncaught exception of an unknown type";
    }
  }
  // The runtime calls this at the throw, before any unwinding: the stack is the command's.
  std::fprintf(stderr, "\n%s\nStack at the throw:\n", what.c_str());
  std::fflush(stderr);
#if defined(TARVEX_SOAK_SANITIZED)
  __sanitizer_print_stack_trace();
#else
  void* frames[128];
  backtrace_symbols_fd(frames, backtrace(frames, 128), STDERR_FILENO);
#endif
  Announce(what.c_str());
  RemoveTemporaryRoot();
  _exit(1);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGABRT: return "abort";
    case SIGSEGV: return "segmentation fault";
    case SIGBUS: return "bus error";
    case SIGFPE: return "arithmetic exception";
    case SIGILL: return "illegal instruction";
    default: return "signal";
  }
}

void OnCrashSignal(int signal) {
  Announce(SignalName(signal));
  // The handler was reset: the signal now ends the process as it would have.
  raise(signal);
}

#if defined(TARVEX_SOAK_SANITIZED)
void OnSanitizerDeath() {
  // What the address sanitizer found ("heap-buffer-overflow"), so that a shrink keeps to the same error; empty
  // for the undefined-behaviour sanitizer.
  const char* found = __asan_report_present() ? __asan_get_report_description() : nullptr;
  char what[160];
  std::snprintf(what, sizeof what, "sanitizer error %s(its report is above)", found != nullptr ? found : "");
  Announce(what);
  RemoveTemporaryRoot();
}
#endif

void Watch(int hangSeconds) {
  long last = -1;
  auto since = std::chrono::steady_clock::now();
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const long now = context.keysRead.load();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(hangSeconds)) {
      const std::string what = "hang: no key read for " + std::to_string(hangSeconds) + " s";
      Announce(what.c_str());
      RemoveTemporaryRoot();
      _exit(1);
    }
  }
}

void InstallHandlers(int hangSeconds) {
  std::set_terminate(OnTerminate);
#if defined(TARVEX_SOAK_SANITIZED)
  __sanitizer_set_death_callback(OnSanitizerDeath);
  const int signals[] = {SIGABRT};  // the sanitizers report the others themselves
#else
  const int signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif
  for (int signal : signals) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  std::thread(Watch, hangSeconds).detach();
}

}  // namespace

void SetFaultContext(unsigned seed, int start, const std::string& replayFile, const std::string& keepAs) {
  std::snprintf(context.where, sizeof context.where, "seed %u, start %d", seed, start);
  Copy(context.replayFile, replayFile);
  Copy(context.keepAs, keepAs);
}

void InstallFaultHandlers(const std::string& soakProgram, const std::string& temporaryRoot, int hangSeconds) {
  Copy(context.program, soakProgram);
  Copy(context.root, temporaryRoot);
  InstallHandlers(hangSeconds);
}

void InstallTrialFaultHandlers(int fd, int hangSeconds) {
  context.trialFd = fd;
  context.reported = false;
  context.keysRead = 0;
  InstallHandlers(hangSeconds);
}

void ReportTrialEnd(long keysRead, const std::string& broken) {
  if (context.reported.exchange(true)) return;
  context.keysRead = keysRead;
  WriteTrialFault(broken.c_str());
}

void NoteKeyRead() { context.keysRead.fetch_add(1, std::memory_order_relaxed); }

void ReportFaultAndGoOn(const std::string& what) {
  if (!context.reported.load()) Tell(what.c_str());
}

void ReportFault(const std::string& what) {
  Announce(what.c_str());
  RemoveTemporaryRoot();
  if (context.trialFd >= 0) _exit(1);
  std::exit(1);
}

}  // namespace tarvex_soak
