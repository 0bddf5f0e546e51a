#include "base/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void release_free_heap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace base
