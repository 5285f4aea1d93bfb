#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vt {

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Up to 256 MiB of free memory at the top of a heap stays mapped. This also
  // fixes the size from which a block gets a mapping of its own at the default
  // 128 KiB; raising that as well measured no faster.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace vt
