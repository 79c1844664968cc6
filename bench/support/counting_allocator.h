// Counts every heap allocation of a benchmark program, whichever path it takes: the global
// operator new in all its forms (replaced here) and the C allocator (malloc, calloc, realloc,
// reallocarray, aligned_alloc, posix_memalign, memalign, valloc, pvalloc, interposed here and
// forwarded to glibc), so allocations made by SQLite or any other library are seen too. Every
// bench links counting_allocator.cpp.
//
// Counting is on only while an AllocationCount lives, on every thread: a worker allocating during
// a measured frame counts against that frame. A realloc counts as one allocation whether or not
// the block moves (it may, and the frame cannot rely on it not doing so); free counts nothing.
#pragma once

namespace bench {

class AllocationCount {
  public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations made since this count began (also those inside a nested count).
    long long made() const;

  private:
    long long start;
};

// Allocates once on every path and checks each was counted; prints each path it missed. The
// shared main runs it so that a broken interposition fails the budgets instead of passing them.
bool CountsEveryAllocationPath();

}  // namespace bench
