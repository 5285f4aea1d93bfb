#pragma once
// How the process's allocator treats memory that is given back.

namespace vt {

// Keeps freed memory in the process instead of handing it back to the system at
// once. Mesa's software rasteriser allocates and frees the binned scene of every
// frame; with the allocator's defaults each frame returned those megabytes and
// faulted them in again page by page, which cost a third of a frame. Call once,
// before the first GL context; without glibc it does nothing.
void keep_freed_memory();

}  // namespace vt
