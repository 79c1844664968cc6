/*
 * Interposes the C allocator and replaces operator new and delete, so that heap requests from the
 * program and its libraries pass through one counter. The C functions note a request and forward
 * to glibc; operator new goes through them and adds no count of its own. An AllocationCount
 * switches the counter on for its lifetime and reports the growth since it began. The self-check
 * sends requests down a set of these paths and confirms the counter moved.
 */
#include "support/counting_allocator.h"

#include <errno.h>
#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

// glibc's own allocator entry points: the interposed C functions below forward to them.
extern "C" {
// Forwarding to these rather than to malloc and its kin keeps the interposed functions from
// calling themselves.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
void __libc_free(void*);
}

namespace {
// How many AllocationCount objects are alive; a number rather than a flag, so a nested count
// ending leaves the outer one running. Constant-initialized, so allocations made before static
// constructors run find it ready.
std::atomic<int> counting{0};
// Grows and is not reset, so overlapping counts can each subtract their own start.
std::atomic<long long> counted{0};

// Runs inside malloc, so it must not allocate or it would recurse. Relaxed order is enough because
// the counters guard no other data.
inline void Note() {
    if (counting.load(std::memory_order_relaxed) > 0) counted.fetch_add(1, std::memory_order_relaxed);
}

bool PowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}
}  // namespace

namespace bench {

AllocationCount::AllocationCount() {
    counting.fetch_add(1, std::memory_order_relaxed);
    start = counted.load(std::memory_order_relaxed);
}

AllocationCount::~AllocationCount() {
    counting.fetch_sub(1, std::memory_order_relaxed);
}

// With start at 10 and counted now at 13, gives 3; requests from other threads in between are
// included.
long long AllocationCount::made() const {
    return counted.load(std::memory_order_relaxed) - start;
}

}  // namespace bench

// ---- the C allocator ----

extern "C" {

// Noted before forwarding, so a request glibc refuses counts too.
void* malloc(std::size_t n) noexcept {
    Note();
    return __libc_malloc(n);
}

void* calloc(std::size_t count, std::size_t n) noexcept {
    Note();
    return __libc_calloc(count, n);
}

void* realloc(void* p, std::size_t n) noexcept {
    if (n != 0 || !p) Note();  // realloc(p, 0) only frees
    return __libc_realloc(p, n);
}

void* reallocarray(void* p, std::size_t count, std::size_t n) noexcept {
    std::size_t bytes;
    // The product must be checked before it wraps: with a 64-bit size_t, 2^61 elements of 8 bytes
    // would become 0, which realloc would take as a free. An overflow leaves p untouched and
    // counts nothing.
    if (__builtin_mul_overflow(count, n, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}

void free(void* p) noexcept {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t n) noexcept {
    Note();
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    Note();
    return __libc_memalign(alignment, n);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    // Checked before Note, so a rejected call is not counted. With 8-byte pointers, 4 fails for
    // being too small and 24 for not being a power of two. Errors are the return value and leave
    // *out unchanged.
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Note();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t n) noexcept {
    Note();
    return __libc_valloc(n);
}

void* pvalloc(std::size_t n) noexcept {
    Note();
    return __libc_pvalloc(n);
}

}  // extern "C"

// ---- operator new: through the counted C allocator, so each allocation counts once ----

namespace {
// A size of 0 becomes 1, because malloc(0) may return null and operator new would take that for
// failure.
void* Plain(std::size_t n) {
    return malloc(n ? n : 1);
}
void* Aligned(std::size_t n, std::align_val_t a) {
    void* p = nullptr;
    std::size_t align = static_cast<std::size_t>(a);
    // posix_memalign refuses alignments below a pointer's size, so 4 is raised to 8 on a 64-bit
    // system.
    if (align < sizeof(void*)) align = sizeof(void*);
    return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}
}  // namespace

// g++ 12 sees the inlined free() in the replaced delete and flags it against new at call sites.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (void* p = Plain(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Plain(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Plain(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = Aligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Aligned(n, a);
}
// The forms of delete here all end in free, since the matching new took its block from malloc or
// posix_memalign; size and alignment are not needed.
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    free(p);
}

// ---- the self-check ----

namespace bench {
namespace {
// Called through volatile pointers so the compiler cannot drop an allocation it pairs with its free.
void* volatile sink = nullptr;
void* (*volatile mallocFn)(std::size_t) = &malloc;
void* (*volatile callocFn)(std::size_t, std::size_t) = &calloc;
void* (*volatile reallocFn)(void*, std::size_t) = &realloc;
void* (*volatile alignedAllocFn)(std::size_t, std::size_t) = &aligned_alloc;
int (*volatile posixMemalignFn)(void**, std::size_t, std::size_t) = &posix_memalign;
void (*volatile freeFn)(void*) = &free;
void* (*volatile newFn)(std::size_t) = &::operator new;
void* (*volatile newArrayFn)(std::size_t) = &::operator new[];
void* (*volatile alignedNewFn)(std::size_t, std::align_val_t) = &::operator new;
void (*volatile deleteFn)(void*) noexcept = &::operator delete;
void (*volatile deleteArrayFn)(void*) noexcept = &::operator delete[];
void (*volatile alignedDeleteFn)(void*, std::align_val_t) noexcept = &::operator delete;
}  // namespace

// Allocations counted around one call of `allocate`; `release` then frees what it made.
template <class Allocate, class Release>
long long Counted(Allocate allocate, Release release) {
    long long made;
    {
        AllocationCount count;
        sink = allocate();
        // Read while the count is alive and before the release. A null result gives 0, so a failed
        // allocation shows up as a missed path.
        made = sink ? count.made() : 0;
    }
    release(sink);
    return made;
}

bool CountsEveryAllocationPath() {
    struct Path {
        const char* name;
        long long made;
    };
    // Made outside the probe, so that the realloc from 8 to 65,536 bytes is the request measured;
    // freeFn then releases the resized block.
    void* grown = mallocFn(8);
    const Path paths[] = {
        {"operator new", Counted([] { return newFn(24); }, [](void* p) { deleteFn(p); })},
        {"operator new[]", Counted([] { return newArrayFn(24); }, [](void* p) { deleteArrayFn(p); })},
        {"aligned operator new", Counted([] { return alignedNewFn(24, std::align_val_t{64}); },
                                         [](void* p) { alignedDeleteFn(p, std::align_val_t{64}); })},
        {"malloc", Counted([] { return mallocFn(24); }, freeFn)},
        {"calloc", Counted([] { return callocFn(3, 8); }, freeFn)},
        {"realloc", Counted([grown] { return reallocFn(grown, 1 << 16); }, freeFn)},
        {"aligned_alloc", Counted([] { return alignedAllocFn(64, 128); }, freeFn)},
        {"posix_memalign", Counted(
                               [] {
                                   void* p = nullptr;
                                   return posixMemalignFn(&p, 64, 24) == 0 ? p : nullptr;
                               },
                               freeFn)},
        // Above the store's pooled sizes, so the probe reaches the heap and is not served from a
        // block the pool kept.
        {"sqlite3_malloc", Counted([] { return sqlite3_malloc(1 << 16); }, [](void* p) { sqlite3_free(p); })},
    };
    bool ok = true;
    // At least 1 rather than exactly 1, as other threads' requests land in the same count.
    for (const Path& p : paths)
        if (p.made < 1) {
            std::printf("allocation counting misses %s\n", p.name);
            ok = false;
        }
    if (ok) std::printf("allocation counting sees all %zu paths it tries\n", std::size(paths));
    return ok;
}

}  // namespace bench
