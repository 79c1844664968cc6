#include "platform/core/object.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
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
