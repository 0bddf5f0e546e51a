#pragma once
// The process heap as the system sees it.

namespace base {

/// Hands pages that the allocator holds free back to the system, also those between live blocks,
/// which it would otherwise keep for the life of the process.
void release_free_heap();

}  // namespace base
