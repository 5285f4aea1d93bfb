#pragma once
// A broken internal invariant stops the process at once with the failed condition.
// Outside input never reaches these: it is checked and reported as an error text.

namespace vt {
[[noreturn]] void check_failed(const char* condition, const char* file, int line);
}

#define VT_CHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::vt::check_failed(#cond, __FILE__, __LINE__))
