// The main of tarvex_tests: gtest's own, except that a fault inside a command ends the run where it happened.
//
// The harness runs the main loop with IndexErrors::Fatal, so an index or length error that escapes a command
// meets no handler in the program. Here gtest is told not to catch exceptions around a test either
// (--gtest_catch_exceptions=1 turns that back on): with no handler anywhere, the C++ runtime calls
// std::terminate at the throw itself, before any unwinding, and the handler below prints the error and the
// stack from the command that threw down to the test that ran it, then aborts, as a sanitizer error does.
#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

[[noreturn]] void PrintStackAndAbort() {
  if (std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      int status = 0;
      std::unique_ptr<char, void (*)(void*)> type(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                   std::free);
      std::fprintf(stderr, "\nUncaught %s: %s\n", type ? type.get() : typeid(e).name(), e.what());
    } catch (...) {
      std::fprintf(stderr, "\nUncaught exception of an unknown type\n");
    }
  }
  std::fprintf(stderr, "Stack at the throw:\n");
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();  // symbolized, with files and lines
#else
  void* frames[128];
  backtrace_symbols_fd(frames, backtrace(frames, 128), STDERR_FILENO);
#endif
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  GTEST_FLAG_SET(catch_exceptions, false);  // before the command line, which may set it again
  testing::InitGoogleTest(&argc, argv);
  std::set_terminate(PrintStackAndAbort);
  return RUN_ALL_TESTS();
}
