// Object identity for everything that lives in a scene (game objects and components).
// Each object gets a slot in one table; a Ref<T> holds the slot index and generation and
// reads as none once the object is gone, so no handle can dangle. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is none
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
// The id table's pages as the inline lookup reads them; object.cpp fills them. A slot holds the
// live object's address, or an odd word (its generation and the next free slot) when free.
struct ObjectSlots {
    static constexpr uint32_t kPageShift = 12;  // 4,096 slots a page
    static constexpr uint32_t kPageMask = (1u << kPageShift) - 1;
    uint64_t* const* pages = nullptr;
    uint32_t used = 1;  // slot 0 stays empty: index 0 means none
};
extern constinit ObjectSlots objectSlots;
// Puts the free slot `index` at `generation` (its next object gets one more): tests reach a slot's
// last generations without billions of create/destroy cycles.
void SetFreeSlotGeneration(uint32_t index, uint32_t generation);
}  // namespace detail

class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with its own id
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return objectId; }
    // Inline: every handle's dereference comes through here.
    static Object* Lookup(ObjectId id);

    // Scene objects are many and small: they come from slabs split into size classes 8 bytes apart
    // instead of one malloc block each (no block header, no scattering). Main thread only, like
    // the rest of the object layer; larger or over-aligned objects go to the global allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t /*size*/, std::align_val_t align) noexcept {
        ::operator delete(p, align);  // not the sized form: clang declares it only on request
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

  private:
    ObjectId objectId;
};

inline Object* Object::Lookup(ObjectId id) {
    const detail::ObjectSlots& t = detail::objectSlots;
    if (id.index == 0 || id.index >= t.used) return nullptr;
    const uint64_t s =
        t.pages[id.index >> detail::ObjectSlots::kPageShift][id.index & detail::ObjectSlots::kPageMask];
    if ((s & 1) != 0) return nullptr;
    auto* o = reinterpret_cast<Object*>(static_cast<uintptr_t>(s));
    return o->objectId.generation == id.generation ? o : nullptr;
}

// Non-owning checked handle. T derives from Object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : oid(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    Ref(T& p) : oid(static_cast<const Object&>(p).id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // A Ref to an object whose dynamic type is T or derived (none otherwise).
    static Ref FromId(ObjectId id) { return Ref(dynamic_cast<T*>(Object::Lookup(id))); }

    T* get() const { return static_cast<T*>(Object::Lookup(oid)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return oid; }
    void Reset() { oid = {}; }

    // Two handles are equal when they name the same object; two gone handles are both none.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Used when a copied hierarchy remaps its inner references.
    void SetId(ObjectId id) { oid = id; }

  private:
    ObjectId oid;
};

}  // namespace engine
