#include "platform/services/sqlite_memory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/size_class_pool.h"

namespace engine::SqliteMemory {
namespace {

// Each block starts with a header holding its usable size; SQLite wants 8-byte alignment, the
// header keeps 16.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLargestSmall = 4096;
constexpr int kSmallClasses = 8;  // 32, 64, ... 4096
// Above that, quarter steps (5120, 6144, 7168, 8192, 10240, ... 16384): pages of the cache (a
// little over 4 KB each, and many) waste a sixth, not the half a power of two would.
constexpr int kSizeClasses = kSmallClasses + 8;

std::size_t& SizeOf(void* p) {
    return *reinterpret_cast<std::size_t*>(static_cast<char*>(p) - kHeader);
}

int ClassIndex(std::size_t n) {
    int c = 0;
    if (n <= kLargestSmall) {
        for (std::size_t size = kSmallest; size < n; size <<= 1) ++c;
        return c;
    }
    c = kSmallClasses;
    std::size_t octave = kLargestSmall;
    for (; n > octave * 2; octave *= 2) c += 4;
    const std::size_t step = octave / 4;
    return c + static_cast<int>((n - octave + step - 1) / step) - 1;
}

// The inverse of ClassOf: a class's size maps back to that class. Free depends on this to find the
// list a block came from.
std::size_t ClassSize(int c) {
    if (c < kSmallClasses) return kSmallest << c;
    const int k = c - kSmallClasses;
    const std::size_t octave = kLargestSmall << (k / 4);
    return octave + octave / 4 * static_cast<std::size_t>(k % 4 + 1);
}

std::size_t Rounded(std::size_t n) {
    return n <= kLargestPooled ? ClassSize(ClassIndex(n)) : (n + 15) & ~std::size_t{15};
}

// The pool sees whole blocks, header included; each block is its own malloc, so what SQLite
// holds at most bounds what stays pooled.
struct BlockClasses {
    static constexpr std::size_t kClasses = kSizeClasses;
    static constexpr std::size_t kLargest = kHeader + kLargestPooled;
    static std::size_t ClassOf(std::size_t n) { return static_cast<std::size_t>(ClassIndex(n - kHeader)); }
    static std::size_t BlockBytes(std::size_t c) { return kHeader + ClassSize(static_cast<int>(c)); }
    static std::size_t BlocksPerSlab(std::size_t) { return 1; }
    static void* Get(std::size_t bytes) { return std::malloc(bytes); }
    static void Put(void* p, std::size_t) { std::free(p); }
};

std::mutex mutex;  // SQLite may be used from any thread
constinit SizeClassPool<BlockClasses> pool;

void* Allocate(int bytes) {
    if (bytes <= 0) return nullptr;
    const std::size_t size = Rounded(static_cast<std::size_t>(bytes));
    void* raw = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        raw = pool.Allocate(kHeader + size);
    }
    if (!raw) return nullptr;
    void* p = static_cast<char*>(raw) + kHeader;
    SizeOf(p) = size;
    return p;
}

void Free(void* p) {
    if (!p) return;
    const std::size_t size = SizeOf(p);
    std::lock_guard<std::mutex> lock(mutex);
    pool.Free(static_cast<char*>(p) - kHeader, kHeader + size);
}

void* Reallocate(void* p, int bytes) {
    if (!p) return Allocate(bytes);
    if (bytes <= 0) {
        Free(p);
        return nullptr;
    }
    const std::size_t size = SizeOf(p);
    // Shrinking, or growing within the class, keeps the block: one asked for with 40 bytes has 64
    // and can grow to 60 in place.
    if (static_cast<std::size_t>(bytes) <= size) return p;
    void* grown = Allocate(bytes);
    // The old block stays valid and untouched when growing fails.
    if (!grown) return nullptr;
    std::memcpy(grown, p, size);
    Free(p);
    return grown;
}

int Size(void* p) {
    return p ? static_cast<int>(SizeOf(p)) : 0;
}

// Has to give the same size Allocate would, so both go through Rounded.
int Roundup(int bytes) {
    return static_cast<int>(Rounded(static_cast<std::size_t>(bytes)));
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

static_assert(kLargestPooled == kLargestSmall * 4, "the quarter steps cover two octaves");

const bool installed = [] {
    static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, Size,
                                             Roundup,  Init, Shutdown,   nullptr};
    // Nothing reads SQLite's memory statistics, and keeping them takes a lock on every allocation.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // SQLite refuses this call once it has been initialized, and installed is then false.
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

}  // namespace

bool Installed() {
    return installed;
}

void Reserve(std::size_t bytes, std::size_t count) {
    const std::size_t size = Rounded(bytes);
    if (!installed || bytes == 0 || size > kLargestPooled) return;
    std::lock_guard<std::mutex> lock(mutex);
    pool.Reserve(kHeader + size, count);
}

std::size_t PooledBlocks() {
    std::lock_guard<std::mutex> lock(mutex);
    return pool.FreeBlocks();
}

}  // namespace engine::SqliteMemory
