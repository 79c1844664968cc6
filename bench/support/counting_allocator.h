// Counts every heap allocation of a benchmark program: the global operator new (plain, array,
// nothrow and aligned forms) is replaced in counting_allocator.cpp, which every bench links.
#pragma once
#include <atomic>

namespace bench {

extern std::atomic<long long> allocations;

}  // namespace bench
