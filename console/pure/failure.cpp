/*
 * Gives a Failure its message and folds errno values into the coarser DOS-style numbers, so
 * several values may share one.
 */
#include "console/pure/failure.h"

#include <cerrno>

namespace console {

// Without a text the message is built from the number: Failure(152) says "failure 152".
Failure::Failure(int number, const std::string& what)
    : std::runtime_error(what.empty() ? "failure " + std::to_string(number) : what), number_(number) {}

int FailureFromErrno(int err) {
  switch (err) {
    case ENOENT: return failure::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return failure::kPathNotFound;
    case EMFILE:
    case ENFILE: return failure::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return failure::kAccessDenied;
    case EROFS: return failure::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return failure::kWriteError;
    case ENXIO:
    case ENODEV: return failure::kDeviceNotReady;
    case ENOMEM: return failure::kOutOfMemory;
    case EIO: return failure::kHardwareFailure;
    case EPIPE: return failure::kDeviceWriteFault;
    // A value with no case of its own, 0 included, still gets a number.
    default: return failure::kHardwareFailure;
  }
}

}  // namespace console
