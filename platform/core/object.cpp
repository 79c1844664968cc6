#include "platform/core/object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays empty: index 0 means none
    std::vector<uint32_t> freeSlots;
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
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = o;
    ++s.generation;
    return {index, s.generation};
}
}  // namespace

Object::Object() : objectId(Allocate(this)) {}
Object::Object(const Object&) : objectId(Allocate(this)) {}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.slots[objectId.index];
    s.object = nullptr;
    ++s.generation;  // every outstanding handle now reads as none
    t.freeSlots.push_back(objectId.index);
}

Object* Object::Lookup(ObjectId id) {
    if (id.index == 0) return nullptr;
    Table& t = GetTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
