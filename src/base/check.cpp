/*
 * Writes the failed condition and its place to stderr, then aborts without running destructors.
 */
#include "base/check.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

void check_failed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Vellorinthas: internal error: %s (%s:%d)\n", condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace vt
