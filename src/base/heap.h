#pragma once
// The process heap as the system sees it.

namespace base {

/// Large blocks are mapped on their own and go back to the system as soon as they are freed. The
/// allocator would otherwise raise that bound after the first such free and serve later large
/// blocks from the heap, where the pages stay after they are freed. Call once, at start.
void map_large_blocks_apart();

/// Hands pages that the allocator holds free back to the system, also those between live blocks,
/// which it would otherwise keep for the life of the process.
void release_free_heap();

}  // namespace base
