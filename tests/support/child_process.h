// Running part of a test in a child process: limits and identities set there do not reach the test.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

namespace testing_support {

// The user the permission cases run as when the tests run as root (root is not bound by file modes).
inline constexpr uid_t kNobody = 65534;

bool IsRoot();

// Who the child runs as: the test's own user, or kNobody when the test runs as root.
enum class RunAs : uint8_t { Self, Nobody };

// Runs `fn` in a child process and returns its exit status (the low byte of fn's result), 255 for an
// abnormal end, 254 when the identity could not be dropped.
int InChild(RunAs runAs, const std::function<int()>& fn);

// The pid of a process that has ended (and been waited for): no process runs under it now.
pid_t DeadPid();

}  // namespace testing_support
