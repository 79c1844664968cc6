#include "platform/core/object.h"

#include <vector>

#include "platform/core/size_class_pool.h"

namespace engine {

constinit detail::ObjectSlots detail::objectSlots;

namespace {
// Size classes 8 bytes apart up to 512 bytes in slabs of 64 KB. A size is a multiple of its
// type's alignment, so a size that is an odd multiple of 8 never needs 16; every other class has
// blocks of a multiple of 16 in 16-aligned slabs, and so keeps the global allocator's 16. Slabs
// come from the global operator new, so an allocation counter sees each refill.
struct ObjectClasses {
    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kClasses = kLargest / kGrain;
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    static std::size_t ClassOf(std::size_t n) { return n == 0 ? 0 : (n - 1) / kGrain; }
    static std::size_t BlockBytes(std::size_t c) { return (c + 1) * kGrain; }
    static std::size_t BlocksPerSlab(std::size_t c) { return kSlabBytes / BlockBytes(c); }
    static void* Get(std::size_t bytes) { return ::operator new(bytes); }
    static void Put(void* p, std::size_t) { ::operator delete(p); }
};
// Never destroyed: objects still alive while statics are torn down can still be freed.
constinit SizeClassPool<ObjectClasses> pool;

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
    return pool.Allocate(size);  // the upstream throws when it has nothing
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    pool.Free(p, size);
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
