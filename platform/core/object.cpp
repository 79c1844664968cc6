#include "platform/core/object.h"

#include <memory>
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
namespace {
#if TINTTOWN_OBJECT_POOL
// Size classes of 16 bytes up to kLargestPooled. Each class hands out blocks from its free list,
// else from the unused end of its current slab, else from a fresh slab; slabs come from the global
// operator new (so an allocation counter sees each refill) and are kept for reuse, never returned.
constexpr size_t kGrain = 16;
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
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slots live in fixed pages that never move once made: the table grows a page at a time with
// no copy, and no second block lives beside the first while it grows. Index i is slot
// i % kPageSlots of page i / kPageSlots, so a lookup stays two loads.
constexpr uint32_t kPageShift = 12;
constexpr uint32_t kPageSlots = 1u << kPageShift;  // 4,096 slots, 64 KB a page
constexpr uint32_t kPageMask = kPageSlots - 1;

struct Table {
    std::vector<std::unique_ptr<Slot[]>> pages;
    uint32_t used = 1;  // slot 0 stays empty: index 0 means none
    std::vector<uint32_t> freeSlots;

    Slot& At(uint32_t index) { return pages[index >> kPageShift][index & kPageMask]; }
};
Table& GetTable() {
    static Table table;
    return table;
}

ObjectId Allocate(Object* o) {
    Table& t = GetTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = t.used++;
        if ((index >> kPageShift) >= t.pages.size()) t.pages.push_back(std::make_unique<Slot[]>(kPageSlots));
    }
    Slot& s = t.At(index);
    s.object = o;
    ++s.generation;
    return {index, s.generation};
}
}  // namespace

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
    ::operator delete(p, size);
}

Object::Object() : objectId(Allocate(this)) {}
Object::Object(const Object&) : objectId(Allocate(this)) {}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.At(objectId.index);
    s.object = nullptr;
    ++s.generation;  // every outstanding handle now reads as none
    t.freeSlots.push_back(objectId.index);
}

Object* Object::Lookup(ObjectId id) {
    if (id.index == 0) return nullptr;
    Table& t = GetTable();
    if (id.index >= t.used) return nullptr;
    const Slot& s = t.At(id.index);
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
