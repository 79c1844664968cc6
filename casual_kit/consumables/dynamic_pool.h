// DynamicPool<T>: a pool of reusable scene objects kept inside its owner (a plain record, set up
// in scene data). T is a GameObject or a component type; any other Object kind is refused at
// Initialize. Units are handed out from the front of `pool` and come back to its back, so the
// unit released longest ago is the next one out. When a request finds too few free units and the
// pool is flexible, it grows by copying a sample made from its first initial unit, up to
// `sizeLimit` units in all (0: no limit). The pool never destroys units; the scene owns them and
// the pool holds checked handles. A unit destroyed behind the pool's back is dropped from its lists
// (and from its count) at the next request, so a request never hands out a dead unit.
// A copy of a pool (an instantiated owner) keeps the settings and free units and starts uninitialized.
// Main thread only.
#pragma once
#include <type_traits>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace ZCasualGameKit {

namespace pooldetail {
// Moves the object under `parent` (none: the scene root) keeping its local values.
void MoveUnder(engine::GameObject& object, engine::Transform* parent);
// A copy of `original` under `parent`, in the original's state; none when it is in no scene.
engine::GameObject* CopyUnder(const engine::GameObject& original, engine::Transform* parent);
void LogAlreadyInitialized();
void LogUnsupportedUnitKind();
void LogNoSample();
}  // namespace pooldetail

template <class T>
class DynamicPool {
  public:
    using Unit = engine::Ref<T>;

    // Scene-set.
    std::vector<Unit> pool;                     // the free units, in hand-out order
    engine::Ref<engine::Transform> poolHolder;  // parent of the units; none: the scene root
    bool flexibleSize = true;                   // grow when a request finds too few units
    int sizeLimit = 0;                          // most units in all; 0: no limit
    bool deactivateUnitsInPool = true;          // free units stay inactive

    DynamicPool() = default;
    DynamicPool(const DynamicPool& o)
        : pool(o.pool),
          poolHolder(o.poolHolder),
          flexibleSize(o.flexibleSize),
          sizeLimit(o.sizeLimit),
          deactivateUnitsInPool(o.deactivateUnitsInPool) {}
    DynamicPool& operator=(const DynamicPool& o) {
        if (this != &o) *this = DynamicPool(o);
        return *this;
    }
    DynamicPool(DynamicPool&&) = default;
    DynamicPool& operator=(DynamicPool&&) = default;

    void Initialize() {
        if (initialized) {
            pooldetail::LogAlreadyInitialized();
            return;
        }
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            unitsAreObjects = true;
        } else if constexpr (std::is_base_of_v<engine::Component, T>) {
            unitsAreComponents = true;
        } else {
            pooldetail::LogUnsupportedUnitKind();
            return;
        }
        DropDestroyed();
        if (!pool.empty()) {
            if (deactivateUnitsInPool)
                for (auto& u : pool)
                    if (auto* go = ObjectOf(u); go && go->activeSelf()) go->SetActive(false);
            if (flexibleSize) sampleUnit = pooldetail::CopyUnder(*ObjectOf(pool.front()), poolHolder.get());
            curPoolMaxSize = static_cast<int>(pool.size());
        }
        initialized = true;
    }

    // One unit, or none when the pool cannot supply one.
    Unit RequestUnit(engine::Transform* newParent, bool activateUnit) {
        DropDestroyed();
        for (;;) {
            if (!pool.empty()) return HandOut(newParent, activateUnit);
            if (!flexibleSize || (sizeLimit != 0 && curPoolMaxSize >= sizeLimit)) return {};
            if (!ExpandPool(1)) return {};
        }
    }

    // Up to unitsNeeded units in a new list: all of them, or what the limit leaves, or none.
    std::vector<Unit> RequestUnits(int unitsNeeded, engine::Transform* newParent, bool activateUnit) {
        std::vector<Unit> out;
        DropDestroyed();
        if (unitsNeeded < 1) return out;
        int freeUnits = static_cast<int>(pool.size());
        int shortfall = unitsNeeded - freeUnits;
        int count = unitsNeeded;
        if (shortfall > 0) {
            if (!flexibleSize) return out;
            if (sizeLimit == 0) {
                ExpandPool(shortfall);
            } else {
                int room = sizeLimit - curPoolMaxSize;
                if (room < 1) return out;
                if (freeUnits + room >= unitsNeeded) {
                    ExpandPool(shortfall);
                } else {
                    ExpandPool(room);
                    count = freeUnits + room;
                }
            }
        }
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count && !pool.empty(); ++i) out.push_back(HandOut(newParent, activateUnit));
        return out;
    }

    // Takes back a unit this pool handed out; any other unit is ignored.
    void ReleaseUnit(const Unit& unit, bool reparent) {
        auto it = FindTaken(unit);
        if (it == takenUnits.end()) return;
        Unit u = *it;
        takenUnits.erase(it);
        if (!u) {  // destroyed while out: the pool no longer owns it
            --curPoolMaxSize;
            return;
        }
        pool.push_back(u);
        engine::GameObject* go = ObjectOf(u);
        if (!go) return;
        if (deactivateUnitsInPool && go->activeSelf()) go->SetActive(false);
        if (reparent) pooldetail::MoveUnder(*go, poolHolder.get());
    }

    void ReleaseUnits(const std::vector<Unit>& units, bool reparent) {
        for (const auto& u : units) ReleaseUnit(u, reparent);
    }

    engine::Transform* Holder() const { return poolHolder.get(); }

    bool IsInitialized() const { return initialized; }
    int CurPoolMaxSize() const { return curPoolMaxSize; }
    int FreeCount() const { return static_cast<int>(pool.size()); }
    const std::vector<Unit>& TakenUnits() const { return takenUnits; }
    engine::GameObject* SampleUnit() const { return sampleUnit.get(); }

    static void Reflect(engine::RecordBuilder<DynamicPool>& r) {
        r.Field("pool", &DynamicPool::pool)
            .Field("poolHolder", &DynamicPool::poolHolder)
            .Field("flexibleSize", &DynamicPool::flexibleSize)
            .Field("sizeLimit", &DynamicPool::sizeLimit)
            .Field("deactivateUnitsInPool", &DynamicPool::deactivateUnitsInPool);
    }

  private:
    // The unit's scene object: itself, or the object its component sits on.
    static engine::GameObject* ObjectOf(const Unit& unit) {
        T* t = unit.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return t;
        } else if constexpr (std::is_base_of_v<engine::Component, T>) {
            return t->hasOwner() ? &t->gameObject() : nullptr;
        } else {
            return nullptr;
        }
    }

    // False when there is no sample to copy (a pool that started empty, or a destroyed sample).
    bool ExpandPool(int newUnits) {
        if (newUnits < 1) return true;
        engine::GameObject* sample = sampleUnit.get();
        if (!sample) {
            if (sampleUnit.id()) pooldetail::LogNoSample();  // it was made, then destroyed
            return false;
        }
        pool.reserve(pool.size() + static_cast<size_t>(newUnits));
        for (int i = 0; i < newUnits; ++i) {
            engine::GameObject* copy = pooldetail::CopyUnder(*sample, poolHolder.get());
            if (!copy) return false;
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                pool.push_back(Unit(copy));
            } else {
                pool.push_back(Unit(copy->GetComponent<T>()));
            }
            ++curPoolMaxSize;
        }
        return true;
    }

    Unit HandOut(engine::Transform* newParent, bool activateUnit) {
        Unit u = pool.front();
        pool.erase(pool.begin());
        takenUnits.push_back(u);
        if (engine::GameObject* go = ObjectOf(u)) {
            if (newParent) pooldetail::MoveUnder(*go, newParent);
            if (activateUnit && !go->activeSelf()) go->SetActive(true);
        }
        return u;
    }

    typename std::vector<Unit>::iterator FindTaken(const Unit& unit) {
        for (auto it = takenUnits.begin(); it != takenUnits.end(); ++it)
            if (it->id() == unit.id()) return it;
        return takenUnits.end();
    }

    void DropDestroyed() {
        auto dead = [](const Unit& u) { return !u; };
        size_t before = pool.size() + takenUnits.size();
        std::erase_if(pool, dead);
        std::erase_if(takenUnits, dead);
        size_t gone = before - pool.size() - takenUnits.size();
        if (initialized) curPoolMaxSize -= static_cast<int>(gone);
    }

    bool initialized = false;
    int curPoolMaxSize = 0;
    std::vector<Unit> takenUnits;
    engine::Ref<engine::GameObject> sampleUnit;
    bool unitsAreObjects = false;
    bool unitsAreComponents = false;
};

}  // namespace ZCasualGameKit
