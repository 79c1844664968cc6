// SizeClassPool: memory cut into size classes for the allocators that hand out many small blocks
// of a few sizes again and again (scene objects, routine frames, SQLite's blocks). Each class
// hands out blocks from its free list, else from the unused end of its current slab, else from a
// fresh slab taken from the upstream allocator. Freed blocks go back on their class's list and
// slabs are never returned, so memory is bounded by the most the class ever held at once.
//
// Under AddressSanitizer every pool steps aside: each block is its own upstream allocation of
// exactly the size asked for and is freed at once, so the sanitizer sees a use after free, a
// double free or an overrun of any pooled block. Nothing then sits on the free lists.
//
// A pool is not thread-safe (a caller that shares one across threads holds its own lock) and is
// trivially destructible, so a `constinit` pool outlives every static that may still free into it.
//
// The policy `P` describes the classes and the upstream:
//   static constexpr std::size_t kClasses;      number of classes, 0 .. kClasses - 1
//   static constexpr std::size_t kLargest;      the largest request pooled; larger ones go upstream
//   static std::size_t ClassOf(std::size_t n);  the class of a request of n bytes (1 .. kLargest)
//   static std::size_t BlockBytes(std::size_t c);      a class's block, at least each request of it
//   static std::size_t BlocksPerSlab(std::size_t c);   how many blocks one refill takes at once
//   static void* Get(std::size_t bytes);        upstream memory, null when there is none
//   static void Put(void* p, std::size_t bytes);
#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TINTTOWN_POOLS_STEP_ASIDE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINTTOWN_POOLS_STEP_ASIDE 1
#endif
#endif

namespace engine {

#ifdef TINTTOWN_POOLS_STEP_ASIDE
inline constexpr bool kPoolsStepAside = true;
#else
inline constexpr bool kPoolsStepAside = false;
#endif

template <class P>
class SizeClassPool {
  public:
    // A block for n bytes (n > 0); null when the upstream has none.
    void* Allocate(std::size_t n) {
        if (kPoolsStepAside || n > P::kLargest) return P::Get(n);
        Class& c = classes[P::ClassOf(n)];
        if (FreeBlock* b = c.free) {
            c.free = b->next;
            --freeBlocks;
            return b;
        }
        return Carve(c, P::ClassOf(n));
    }

    // Takes back a block from Allocate(n), with the same n.
    void Free(void* p, std::size_t n) noexcept {
        if (!p) return;
        if (kPoolsStepAside || n > P::kLargest) {
            P::Put(p, n);
            return;
        }
        Push(classes[P::ClassOf(n)], p);
    }

    // Tops the free list of the class of n bytes up to `count` blocks (nothing above kLargest or
    // when the pools step aside), so that later requests of that class take nothing upstream.
    void Reserve(std::size_t n, std::size_t count) {
        if (kPoolsStepAside || n == 0 || n > P::kLargest) return;
        Class& c = classes[P::ClassOf(n)];
        std::size_t waiting = 0;
        for (FreeBlock* b = c.free; b && waiting < count; b = b->next) ++waiting;
        for (; waiting < count; ++waiting) {
            void* p = Carve(c, P::ClassOf(n));
            if (!p) return;
            Push(c, p);
        }
    }

    // Blocks waiting on the free lists.
    std::size_t FreeBlocks() const { return freeBlocks; }

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Class {
        FreeBlock* free = nullptr;
        char* next = nullptr;  // the unused end of the current slab
        char* end = nullptr;
    };

    void Push(Class& c, void* p) noexcept {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = c.free;
        c.free = b;
        ++freeBlocks;
    }

    void* Carve(Class& c, std::size_t cls) {
        const std::size_t block = P::BlockBytes(cls);
        if (static_cast<std::size_t>(c.end - c.next) < block) {
            const std::size_t slab = block * P::BlocksPerSlab(cls);
            auto* fresh = static_cast<char*>(P::Get(slab));
            if (!fresh) return nullptr;
            c.next = fresh;
            c.end = fresh + slab;
        }
        void* p = c.next;
        c.next += block;
        return p;
    }

    Class classes[P::kClasses] = {};
    std::size_t freeBlocks = 0;
};

}  // namespace engine
