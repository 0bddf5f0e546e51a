/*
 * Tunes glibc's allocator through two independent calls; with other C libraries both do nothing.
 */
#include "base/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void map_large_blocks_apart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void release_free_heap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace base
