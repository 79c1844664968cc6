// Object ids: handles to destroyed objects read as none even once their slot is reused, and the
// table keeps every handle right as it grows over many pages and shrinks in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

using namespace engine;

namespace {
// More than a few pages of slots, so growth crosses page boundaries several times.
constexpr int kMany = 3 * 4096 + 37;

enum class Order { Forward, Backward, Interleaved };

std::vector<size_t> DestroyOrder(Order order, size_t n) {
    std::vector<size_t> idx(n);
    std::iota(idx.begin(), idx.end(), size_t{0});
    if (order == Order::Backward) std::reverse(idx.begin(), idx.end());
    if (order == Order::Interleaved) {
        // Every other object first, then the rest from the back: frees slots scattered over all pages.
        std::vector<size_t> mixed;
        for (size_t i = 0; i < n; i += 2) mixed.push_back(i);
        for (size_t i = n; i-- > 0;)
            if (i % 2 == 1) mixed.push_back(i);
        idx = mixed;
    }
    return idx;
}
}  // namespace

TEST(ObjectTable, StaleHandleStaysNoneAfterItsSlotIsReused) {
    auto first = std::make_unique<GameObject>("first");
    Ref<GameObject> stale(first.get());
    const ObjectId oldId = first->id();
    first.reset();
    EXPECT_FALSE(stale);

    // Freed slots are reused: the next object takes the same index with a new generation.
    auto second = std::make_unique<GameObject>("second");
    EXPECT_EQ(second->id().index, oldId.index);
    EXPECT_NE(second->id().generation, oldId.generation);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_EQ(Object::Lookup(oldId), nullptr);
    EXPECT_EQ(Ref<GameObject>(second.get())->name(), "second");
}

TEST(ObjectTable, HandlesOfEveryEarlierTenantOfASlotStayNone) {
    // One slot passed on several times, interleaved with a neighbour freed and made again, so the
    // free list holds more than one slot between reuses.
    std::vector<Ref<GameObject>> earlier;
    auto tenant = std::make_unique<GameObject>("0");
    const uint32_t index = tenant->id().index;
    for (int i = 1; i <= 5; ++i) {
        auto neighbour = std::make_unique<GameObject>("n");
        earlier.push_back(Ref<GameObject>(tenant.get()));
        tenant.reset();
        neighbour.reset();  // freed last, so reused first
        auto again = std::make_unique<GameObject>("n2");
        tenant = std::make_unique<GameObject>(std::to_string(i));
        EXPECT_EQ(tenant->id().index, index) << i;
        for (const Ref<GameObject>& r : earlier) EXPECT_FALSE(r) << i;
        EXPECT_EQ(Ref<GameObject>(tenant.get())->name(), std::to_string(i));
        EXPECT_EQ(Ref<GameObject>(again.get())->name(), "n2");
    }
}

TEST(ObjectTable, ForgedIdsReadAsNone) {
    auto live = std::make_unique<GameObject>();
    const ObjectId id = live->id();
    const ObjectId cases[] = {
        {0, id.generation},             // index 0 is none
        {id.index, id.generation + 1},  // a generation not yet given out
        {id.index + 1'000'000, 1},      // past every slot made
        {0xFFFFFFFFu, id.generation},   // the last index there could be
    };
    for (const ObjectId& c : cases) EXPECT_EQ(Object::Lookup(c), nullptr) << c.index << "/" << c.generation;
    EXPECT_EQ(Object::Lookup(id), live.get());
}

class ObjectTableOrder : public ::testing::TestWithParam<Order> {};

TEST_P(ObjectTableOrder, ManyObjectsOverPagesKeepTheirHandlesInAnyDestroyOrder) {
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<ObjectId> ids;
    for (int i = 0; i < kMany; ++i) {
        objects.push_back(std::make_unique<Object>());
        ids.push_back(objects.back()->id());
    }
    for (int i = 0; i < kMany; ++i) ASSERT_EQ(Object::Lookup(ids[i]), objects[i].get()) << i;

    const std::vector<size_t> order = DestroyOrder(GetParam(), objects.size());
    ASSERT_EQ(order.size(), objects.size());
    // Half of them go; the rest must still answer, the gone ones must not.
    const size_t half = order.size() / 2;
    for (size_t k = 0; k < half; ++k) objects[order[k]].reset();
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        ASSERT_EQ(Object::Lookup(ids[i]), k < half ? nullptr : objects[i].get()) << i;
    }

    // New objects fill the freed slots; no old handle reads as one of them.
    std::vector<std::unique_ptr<Object>> refill;
    for (size_t k = 0; k < half; ++k) refill.push_back(std::make_unique<Object>());
    for (size_t k = 0; k < half; ++k) ASSERT_EQ(Object::Lookup(ids[order[k]]), nullptr);
    for (auto& o : refill) ASSERT_EQ(Object::Lookup(o->id()), o.get());

    for (size_t k = half; k < order.size(); ++k) objects[order[k]].reset();
    for (const ObjectId& id : ids) ASSERT_EQ(Object::Lookup(id), nullptr);
    for (auto& o : refill) ASSERT_EQ(Object::Lookup(o->id()), o.get());
}

INSTANTIATE_TEST_SUITE_P(Orders, ObjectTableOrder,
                         ::testing::Values(Order::Forward, Order::Backward, Order::Interleaved));

TEST(ObjectTable, ASlotNearItsLastGenerationIsRetiredBeforeItWraps) {
    // A slot reused without end (an object made and destroyed each frame for days) must never
    // come round to a generation that a handle of its first tenant still holds.
    auto first = std::make_unique<Component>();
    const ObjectId firstId = first->id();
    Ref<Component> oldest(first.get());
    first.reset();
    // As if the slot had been reused some two billion times since: a few more reach the top.
    detail::SetFreeSlotGeneration(firstId.index, 0xFFFFFFF8u);
    std::vector<Ref<Component>> stale;
    std::vector<ObjectId> seen;
    // Enough reuses for a wrapped generation to climb back to the first tenant's.
    const uint32_t cycles = firstId.generation / 2 + 8;
    for (uint32_t cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        auto tenant = std::make_unique<Component>();
        const ObjectId id = tenant->id();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "an id handed out twice";
        seen.push_back(id);
        ASSERT_FALSE(oldest) << "the first tenant's handle reads the one of generation " << id.generation;
        for (const auto& s : stale) EXPECT_FALSE(s);
        stale.emplace_back(tenant.get());
        tenant.reset();
    }
    EXPECT_NE(seen.back().index, firstId.index) << "the worn slot is out of use";
    for (const ObjectId& id : seen) {
        if (id.index == firstId.index) {
            EXPECT_GT(id.generation, 0xFFFFFFF8u) << "a generation that wrapped";
        }
    }
}
