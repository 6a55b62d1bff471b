// The preview tests' main: after the last test, cairo's and fontconfig's process-wide caches are freed so
// that the leak checker of the sanitizer build sees only leaks of our own.
#include <gtest/gtest.h>

#include "preview/render.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  preview::ReleaseFontCaches();
  return status;
}
