// Scene objects come from the object layer's own size-class slabs: blocks never overlap, are
// reused once freed, keep the alignment their class asks for, and big objects still work.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/size_class_pool.h"

using namespace engine;

namespace {
// An object with N bytes of its own, filled with a pattern derived from its id so that any
// overlap with another object, or a block handed out twice, shows as a broken pattern.
template <size_t N>
class Payload : public Object {
  public:
    Payload() { Fill(); }
    bool Intact() const {
        for (size_t i = 0; i < N; ++i)
            if (bytes[i] != Expected(i)) return false;
        return true;
    }

  private:
    uint8_t Expected(size_t i) const { return uint8_t(id().index * 31u + id().generation * 7u + i); }
    void Fill() {
        for (size_t i = 0; i < N; ++i) bytes[i] = Expected(i);
    }
    uint8_t bytes[N];
};

template <size_t Align, size_t Floats>
class alignas(Align) Aligned : public Object {
  public:
    float lanes[Floats] = {};
};
struct Sized {
    std::unique_ptr<Object> object;
    bool (*intact)(const Object&);
};

template <size_t N>
Sized Make() {
    return {std::make_unique<Payload<N>>(),
            [](const Object& o) { return static_cast<const Payload<N>&>(o).Intact(); }};
}
}  // namespace

TEST(ObjectPool, MixedSizesOverManySlabsNeverOverlap) {
    // Sizes on both sides of a 16-byte step, the largest pooled class and a size past it, made
    // interleaved and far past one slab of each, then thinned and refilled.
    Sized (*makers[])() = {Make<1>, Make<8>, Make<9>, Make<24>, Make<100>, Make<496>, Make<2000>};
    std::vector<Sized> objects;
    for (int round = 0; round < 1500; ++round)
        for (auto make : makers) objects.push_back(make());
    for (const Sized& s : objects) ASSERT_TRUE(s.intact(*s.object));

    for (size_t i = 0; i < objects.size(); i += 3) objects[i].object.reset();
    for (size_t i = 0; i < objects.size(); i += 3) objects[i] = makers[i % std::size(makers)]();
    for (const Sized& s : objects) ASSERT_TRUE(s.intact(*s.object));
}

TEST(ObjectPool, FreedBlockIsReusedBySameSizeClass) {
    if (kPoolsStepAside)
        GTEST_SKIP() << "sanitized builds use the global allocator so freed blocks stay poisoned";
    auto a = std::make_unique<GameObject>("a");
    void* where = a.get();
    a.reset();
    auto b = std::make_unique<GameObject>("b");
    EXPECT_EQ(static_cast<void*>(b.get()), where);
    EXPECT_EQ(b->name(), "b");
    EXPECT_EQ(Object::Lookup(b->id()), b.get());
}

template <class T>
bool AllAligned(int count) {
    // Made beside odd-multiple-of-8 objects, so a class sharing their slab would show.
    std::vector<std::unique_ptr<Object>> many;
    for (int i = 0; i < count; ++i) {
        many.push_back(std::make_unique<Payload<8>>());  // 24 bytes
        many.push_back(std::make_unique<T>());
        if (reinterpret_cast<uintptr_t>(many.back().get()) % alignof(T) != 0) return false;
    }
    return true;
}

TEST(ObjectPool, ObjectsKeepTheAlignmentTheirClassAsksFor) {
    static_assert(sizeof(Payload<8>) % 16 == 8);
    EXPECT_TRUE((AllAligned<Aligned<16, 1>>(5000)));   // 32 bytes, as aligned as plain new promises
    EXPECT_TRUE((AllAligned<Aligned<16, 20>>(5000)));  // 96 bytes
    EXPECT_TRUE((AllAligned<Aligned<64, 16>>(500)));   // over-aligned: the global aligned new
}

TEST(ObjectPool, HierarchyFreesInAnyDestroyOrder) {
    // Children and components of a tree freed through their owners, while siblings live on.
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Ref<GameObject>> kids;
    for (int r = 0; r < 200; ++r) {
        roots.push_back(std::make_unique<GameObject>("root"));
        for (int c = 0; c < 20; ++c)
            kids.push_back(roots.back()->AddChild(std::make_unique<GameObject>("kid")));
    }
    for (size_t r = 0; r < roots.size(); r += 2) roots[r].reset();
    for (size_t k = 0; k < kids.size(); ++k) {
        const bool rootGone = (k / 20) % 2 == 0;
        ASSERT_EQ(bool(kids[k]), !rootGone) << k;
        if (!rootGone) {
            ASSERT_EQ(kids[k]->name(), "kid");
        }
    }
}
