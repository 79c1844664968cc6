// SqliteMemory: the allocator SQLite runs on in this program. SQLite as the system packages it is
// built without lookaside memory, so every statement step takes its cursors and registers from
// malloc and gives them back at reset: five allocations for each key a commit writes. This
// allocator keeps the blocks SQLite frees on free lists by size class and hands them out again,
// so a commit like the frame before allocates nothing, also one that splits a page (its scratch
// space is about 9 KB) or takes a page into the cache. Blocks over kLargestPooled bytes (page
// cache slabs, big records) go to malloc and back. Pooled memory is kept for the process's
// life, bounded by the most SQLite ever held at once. Installed before main, ahead of any SQLite
// use; when SQLite was started first it keeps its own allocator (Installed() says which).
#pragma once
#include <cstddef>

namespace engine::SqliteMemory {

inline constexpr std::size_t kLargestPooled = 16384;

bool Installed();
// Tops the free list of the size class holding `bytes` up to `count` blocks (no more than
// kLargestPooled bytes; nothing when SQLite kept its own allocator). A store sets page cache
// memory aside when it opens, so that its file growing under a commit (a page split takes a new
// page into the cache) does not go to the heap in a frame.
void Reserve(std::size_t bytes, std::size_t count);
// Blocks waiting on the free lists, for tests.
std::size_t PooledBlocks();

}  // namespace engine::SqliteMemory
