#include "platform/core/object.h"

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TINTTOWN_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINTTOWN_OBJECT_POOL 0
#endif
#endif
#ifndef TINTTOWN_OBJECT_POOL
#define TINTTOWN_OBJECT_POOL 1
#endif

namespace engine {

constinit detail::ObjectSlots detail::objectSlots;

namespace {
#if TINTTOWN_OBJECT_POOL
// Size classes 8 bytes apart up to kLargestPooled. A size is a multiple of its type's alignment,
// so a size that is an odd multiple of 8 never needs 16; every other class has blocks of a
// multiple of 16 in 16-aligned slabs, and so keeps the global allocator's 16. Each class hands out blocks
// from its free list, else from the unused end of its current slab, else from a fresh slab; slabs come from
// the global operator new (so an allocation counter sees each refill) and are kept for reuse, never returned.
constexpr size_t kGrain = 8;
constexpr size_t kLargestPooled = 512;
constexpr size_t kClasses = kLargestPooled / kGrain;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the unused end of the current slab
    char* end = nullptr;
};
struct Pool {
    SizeClass classes[kClasses];
};
Pool& GetPool() {
    // Never destroyed: objects still alive while statics are torn down can still be freed.
    static Pool* pool = new Pool;
    return *pool;
}
size_t ClassOf(size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}
#endif
// Slots live in fixed pages that never move once made: the table grows a page at a time with
// no copy, and no second block lives beside the first while it grows. Index i is slot
// i % kPageSlots of page i / kPageSlots, so a lookup stays two loads.
//
// A slot is one word. A live slot holds its object (whose id carries the generation); a free
// slot holds, tagged by its low bit, the generation the slot is at and the next free index, so
// the free list costs no memory of its own.
using Slot = uint64_t;  // 64 bits on 32-bit targets too: a free slot holds a generation and an index
constexpr uint32_t kPageShift = detail::ObjectSlots::kPageShift;
constexpr uint32_t kPageSlots = 1u << kPageShift;  // 32 KB a page
// A free slot keeps the next free index in 31 bits: 2^31 live objects would need over 80 GB.
constexpr uint32_t kMostSlots = 1u << 31;

constexpr Slot FreeSlot(uint32_t generation, uint32_t nextFree) {
    return (Slot(generation) << 32) | (Slot(nextFree) << 1) | 1;
}
constexpr uint32_t GenerationOf(Slot s) {
    return uint32_t(s >> 32);
}
constexpr uint32_t NextFreeOf(Slot s) {
    return uint32_t(s >> 1) & (kMostSlots - 1);
}
// A generation rises by two per reuse (one when freed, one when taken). A slot whose object had
// a generation past this is retired, never handed out again: another reuse would wrap the
// generation round to one that a handle of its first tenant may still hold.
constexpr uint32_t kLastGeneration = 0xFFFFFFFFu - 4;

// Never destroyed, and its pages never freed: an object that outlives static destruction still
// finds its slot.
struct Table {
    std::vector<Slot*> pages;  // what detail::objectSlots.pages points at
    uint32_t freeHead = 0;     // the last freed slot, reused first; 0 when none

    Slot& At(uint32_t index) { return pages[index >> kPageShift][index & detail::ObjectSlots::kPageMask]; }
};
Table& GetTable() {
    static Table* table = new Table;
    return *table;
}

ObjectId Allocate(Object* o) {
    static_assert(sizeof(Slot) == 8 && alignof(Object) >= 2, "a live slot's low bit must be free");
    Table& t = GetTable();
    uint32_t index;
    uint32_t generation = 1;
    if (t.freeHead != 0) {
        index = t.freeHead;
        const Slot s = t.At(index);
        t.freeHead = NextFreeOf(s);
        generation = GenerationOf(s) + 1;
    } else {
        index = detail::objectSlots.used;
        if ((index >> kPageShift) >= t.pages.size()) {
            t.pages.push_back(new Slot[kPageSlots]());
            detail::objectSlots.pages = t.pages.data();
        }
        detail::objectSlots.used = index + 1;
    }
    t.At(index) = Slot(reinterpret_cast<uintptr_t>(o));
    return {index, generation};
}
}  // namespace

void detail::SetFreeSlotGeneration(uint32_t index, uint32_t generation) {
    Table& t = GetTable();
    if (index == 0 || index >= objectSlots.used) return;
    const Slot s = t.At(index);
    if ((s & 1) != 0) t.At(index) = FreeSlot(generation, NextFreeOf(s));
}

void* Object::operator new(std::size_t size) {
#if TINTTOWN_OBJECT_POOL
    if (size <= kLargestPooled) {
        SizeClass& c = GetPool().classes[ClassOf(size)];
        if (FreeBlock* b = c.free) {
            c.free = b->next;
            return b;
        }
        const size_t block = (ClassOf(size) + 1) * kGrain;
        if (size_t(c.end - c.next) < block) {
            c.next = static_cast<char*>(::operator new(kSlabBytes));
            c.end = c.next + kSlabBytes / block * block;
        }
        void* p = c.next;
        c.next += block;
        return p;
    }
#endif
    return ::operator new(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
#if TINTTOWN_OBJECT_POOL
    if (size <= kLargestPooled) {
        SizeClass& c = GetPool().classes[ClassOf(size)];
        auto* b = static_cast<FreeBlock*>(p);
        b->next = c.free;
        c.free = b;
        return;
    }
#endif
    ::operator delete(p);
}

Object::Object() : objectId(Allocate(this)) {}
Object::Object(const Object&) : objectId(Allocate(this)) {}

Object::~Object() {
    Table& t = GetTable();
    if (objectId.generation > kLastGeneration) {
        t.At(objectId.index) = FreeSlot(0, 0);  // free to every lookup, on no free list
        return;
    }
    // Every outstanding handle now reads as none: the slot's generation moves past theirs.
    t.At(objectId.index) = FreeSlot(objectId.generation + 1, t.freeHead);
    t.freeHead = objectId.index;
}

}  // namespace engine
