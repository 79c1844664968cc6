#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/hook_scope.h"
#include "platform/core/log.h"
#include "platform/core/programmer_error.h"
#include "platform/core/registry.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {
namespace {
Scene* current = nullptr;

void RemapTree(GameObject& g, const IdRemap& remap) {
    for (auto& c : g.Components()) {
        for (const TypeInfo* t = Registry::TypeOf(*c); t; t = t->base)
            for (auto& f : t->fields)
                if (f.remap) f.remap(*c, remap);
    }
    for (auto& ch : g.Children()) RemapTree(*ch, remap);
}

// Whether an Invoke of an event declared by a component at or below g is running.
bool EventRunningIn(const GameObject& g) {
    for (const auto& c : g.Components())
        if (const TypeInfo* t = Registry::TypeOf(*c); t && HookScope::EventRunningWithin(c.get(), t->size))
            return true;
    for (const auto& ch : g.Children())
        if (EventRunningIn(*ch)) return true;
    return false;
}

void RegisterTree(Scene& s, GameObject& g) {
    for (auto& c : g.Components()) s.Register(c.get());
    for (auto& ch : g.Children()) RegisterTree(s, *ch);
}
}  // namespace

Scene::Scene() {
    previous = current;
    current = this;
    live.reserve(1024);
}

Scene::~Scene() {
    // Teardown: every component hears OnDisable/OnDestroy while the others still exist. Index
    // loops: a hook may create components, which are torn down in the same walk.
    WalkGuard walk(*this);
    for (size_t i = 0; i < live.size(); ++i)
        if (Component* c = live[i].get()) c->NotifyDisabled();
    for (size_t i = 0; i < live.size(); ++i)
        if (Component* c = live[i].get()) {
            c->NotifyDisabled();  // created by an earlier OnDestroy
            c->NotifyDestroyed();
        }
    roots.clear();
    if (current == this) current = previous;
}

Scene* Scene::Current() {
    return current;
}

// Copies one object and its subtree (components through their registered copy), recording
// old id -> new id for every object and component so references can follow the copy.
std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& src, IdRemap& remap) {
    std::unique_ptr<GameObject> dst(new GameObject(src.objectName));
    dst->objectLayer = src.objectLayer;
    dst->isActive = src.isActive;
    Transform& dt = dst->transform();
    const Transform& st = src.transform();
    dt.localPosition = st.localPosition;
    dt.localRotation = st.localRotation;
    dt.localScale = st.localScale;
    remap.Add(src.id(), dst->id());
    remap.Add(st.id(), dt.id());
    for (auto& c : src.Components()) {
        if (c.get() == &st) continue;
        const TypeInfo* type = Registry::TypeOf(*c);
        if (!type || !type->clone) {
            Log::Error("Instantiate: a component of '" + src.name() +
                       "' has no registered copy and was left out");
            continue;
        }
        auto copy = type->clone(*c);
        copy->type = type;
        remap.Add(c->id(), copy->id());
        dst->Attach(std::move(copy));  // not in a scene yet: no hooks
    }
    for (auto& ch : src.Children()) {
        auto childCopy = CloneTree(*ch, remap);
        childCopy->parent = dst.get();
        dst->children.push_back(std::move(childCopy));
    }
    return dst;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    return Adopt(std::move(obj), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, Transform* parent) {
    GameObject* raw = root.get();
    raw->SetSceneRecursive(this);
    if (parent && parent->gameObject().scene() == this) {
        raw->parent = &parent->gameObject();
        parent->gameObject().children.push_back(std::move(root));
    } else {
        raw->parent = nullptr;
        roots.push_back(std::move(root));
    }
    RegisterTree(*this, *raw);
    return raw;
}

void Scene::AdoptExisting(GameObject& g) {
    g.SetSceneRecursive(this);
    RegisterTree(*this, g);
}

void Scene::RunCreationHooks(GameObject& root) {
    if (root.activeInHierarchy()) root.HierarchyActivationChanged(/*nowActive=*/true);
}

std::unique_ptr<GameObject> Scene::CloneDetached(const GameObject& original) {
    IdRemap remap;
    remap.pairs.reserve(64);
    auto copy = CloneTree(original, remap);
    remap.Seal();
    RemapTree(*copy, remap);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    IdRemap remap;
    remap.pairs.reserve(256);
    auto copy = CloneTree(original, remap);
    remap.Seal();
    RemapTree(*copy, remap);
    copy->SetName(original.name() + "(Clone)");
    Vec3 wp = original.transform().position();
    Quat wr = original.transform().rotation();
    GameObject* raw = Adopt(std::move(copy), parent);
    // A root copy stands where the template stands in the world (the template may be nested);
    // under a parent it keeps the local values unless asked to keep the world pose.
    if (worldPositionStays || !raw->Parent()) {
        raw->transform().SetPosition(wp);
        raw->transform().SetRotation(wr);
    }
    RunCreationHooks(*raw);
    return raw;
}

void Scene::Register(Component* c) {
    live.push_back(Ref<Component>(c));
    // Every object's transform comes first and has no frame hooks.
    if (typeid(*c) == typeid(Transform)) return;
    const TypeInfo* type = c->typeInfo() ? c->typeInfo() : Registry::Find(std::type_index(typeid(*c)));
    if (!type || type->hasUpdate) ListUpdater(c);
    if (!type || type->hasLateUpdate) lateUpdaters.push_back(Ref<Component>(c));
}

void Scene::QueueStart(Component* c) {
    unstarted.push_back(Ref<Component>(c));
    startsPending = true;
}

void Scene::Destroy(GameObject* object) {
    if (object && object->scene()) object->scene()->QueueDestroy(object);
}

void Scene::Destroy(Component* component) {
    if (component && component->hasOwner() && component->gameObject().scene())
        component->gameObject().scene()->QueueDestroy(component);
}

void Scene::QueueDestroy(GameObject* object) {
    if (!object || object->destroyPending()) return;
    object->MarkDestroyPending();  // routines stop at once
    destroyObjects.push_back(Ref<GameObject>(object));
}

void Scene::QueueDestroy(Component* c) {
    if (!c || c->destroyPending) return;
    if (dynamic_cast<Transform*>(c)) {
        return ProgrammerError(
            "a Transform cannot be destroyed on its own; call Scene::Destroy on its object instead");
    }
    c->destroyPending = true;
    c->StopAllRoutines();
    destroyComponents.push_back(Ref<Component>(c));
}

void Scene::RunDestroyHooks(GameObject& g) {
    // Index loops: an OnDestroy may add components or children to this very object. They hear
    // their own end in this walk and go with it.
    g.pendingDestroy = true;
    g.destroyWalked = true;
    for (size_t i = 0; i < g.components.size(); ++i) {
        Component* c = g.components[i].get();
        if (!c->destroyPending) {  // added by a destroy hook
            c->destroyPending = true;
            c->StopAllRoutines();
        }
        c->NotifyDisabled();
        c->NotifyDestroyed();
        CancelTimers(c);
        ++liveGaps;
    }
    // A child's hook may destroy a sibling at once, which takes it out of this list: each child
    // is walked once, found again by its flag wherever the list has moved it.
    for (size_t i = 0; i < g.children.size();) {
        GameObject* child = g.children[i].get();
        if (!child->destroyWalked) RunDestroyHooks(*child);
        i = std::min(i, g.children.size());
        while (i > 0 && !g.children[i - 1]->destroyWalked) --i;
        while (i < g.children.size() && g.children[i]->destroyWalked) ++i;
    }
}

void Scene::FlushDestroys() {
    // Hooks may queue more destroys: loop until nothing is left.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto comps = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            c->NotifyDisabled();
            c->NotifyDestroyed();
            CancelTimers(c);
            GameObject& owner = c->gameObject();
            for (auto it = owner.components.begin(); it != owner.components.end(); ++it)
                if (it->get() == c) {
                    owner.components.erase(it);
                    GameObject::StructureChanged();
                    ++liveGaps;
                    break;
                }
        }
        auto objs = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& r : objs) {
            GameObject* g = r.get();
            if (!g) continue;
            RunDestroyHooks(*g);
            if (g->TakeFromHolder()) GameObject::StructureChanged();  // the subtree goes with the temporary
        }
    }
    // Compacted once the gaps are a quarter of the list: each compaction then pays for the
    // destroys before it, however many frames they came in.
    if (walking > 0) return;
    if (!compactingLive && liveGaps > 0 && liveGaps * 4 >= live.size()) RemoveFromLive();
    if (compactingLive) CompactLive(kLiveCompactedPerFrame);
}

void Scene::CompactLive(size_t count) {
    // The entries before `compactRead` are packed into [0, compactWrite); those moved leave
    // none behind, so every walk in between still sees each component once, in order.
    const size_t end = std::min(live.size(), compactRead + count);
    for (; compactRead < end; ++compactRead) {
        if (!live[compactRead]) continue;
        if (compactWrite != compactRead) {
            live[compactWrite] = live[compactRead];
            live[compactRead].Reset();
        }
        ++compactWrite;
    }
    if (compactRead < live.size()) return;
    live.resize(compactWrite);
    compactingLive = false;
}

void Scene::RemoveFromLive() {
    liveGaps = 0;
    // The list of every component is long (a street holds hundreds of thousands): packed a share
    // a frame. The frame lists are short and packed at once.
    compactingLive = true;
    compactRead = compactWrite = 0;
    size_t w = 0;
    for (auto* list : {&unstarted, &updaters, &lateUpdaters}) {
        w = 0;
        for (size_t r = 0; r < list->size(); ++r)
            if ((*list)[r]) (*list)[w++] = (*list)[r];
        list->resize(w);
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->scene() != this) return;
    if (HookScope::Running(*object) || (HookScope::AnyEventRunning() && EventRunningIn(*object)))
        return ProgrammerError(
            "Scene::DestroyImmediate of '" + object->name() +
            "' from inside its own hooks; call Scene::Destroy instead, which removes it at "
            "the end of the frame");
    object->MarkDestroyPending();
    RunDestroyHooks(*object);
    if (object->TakeFromHolder()) GameObject::StructureChanged();
    // The gaps read as none until a later end of frame compacts the lists: compacting here made
    // removing many objects at once cost the square of the scene's size.
}

size_t Scene::ComponentCount() const {
    size_t n = 0;
    for (const auto& r : live)
        if (r) ++n;
    return n;
}

GameObject* Scene::Find(std::string_view name) const {
    struct Walk {
        static GameObject* Go(GameObject& g, std::string_view n) {
            if (g.name() == n) return &g;
            for (auto& ch : g.Children())
                if (auto* f = Go(*ch, n)) return f;
            return nullptr;
        }
    };
    for (auto& r : roots)
        if (auto* f = Walk::Go(*r, name)) return f;
    return nullptr;
}

void Scene::RunStarts() {
    if (!startsPending) return;
    startsPending = false;
    WalkGuard walk(*this);
    size_t n = unstarted.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted[i].get();
        if (!c || c->started) continue;
        // Disabled or switched off since it was queued: it queues again when it comes back on.
        if (c->destroyPending || !c->enableNotified) continue;
        c->started = true;
        HookScope hook(c->owner);
        c->Start();
    }
    // Keep only those still waiting (added during this phase).
    size_t w = 0;
    for (size_t r = 0; r < unstarted.size(); ++r) {
        Component* c = unstarted[r].get();
        if (c && !c->started && !c->destroyPending && c->enableNotified) unstarted[w++] = unstarted[r];
    }
    unstarted.resize(w);
}

void Scene::ListUpdater(Component* c) {
    if (c->inUpdaters) return;
    c->inUpdaters = true;
    updaters.push_back(Ref<Component>(c));
}

void Scene::RunUpdates() {
    RunFrameHook(updaters, &Component::Update);
    if (!updatersAsleep || walking > 0) return;
    // Sleepers leave the list, so a street of idle effects costs the phase nothing.
    updatersAsleep = false;
    size_t w = 0;
    for (size_t r = 0; r < updaters.size(); ++r) {
        Component* c = updaters[r].get();
        if (c && c->asleep) {
            c->inUpdaters = false;
            continue;
        }
        if (c) updaters[w++] = updaters[r];
    }
    updaters.resize(w);
}

void Scene::RunLateUpdates() {
    RunFrameHook(lateUpdaters, &Component::LateUpdate);
}

void Scene::RunFrameHook(const std::vector<Ref<Component>>& list, void (Component::*hook)()) {
    // Index loop up to the size at the start: components added by a hook wait for the next frame.
    WalkGuard walk(*this);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].get();
        if (c && c->started && !c->destroyPending && !(hook == &Component::Update && c->asleep) &&
            c->isActiveAndEnabled()) {
            HookScope scope(c->owner);
            (c->*hook)();
        }
    }
}

void Scene::AddTimer(Component* owner, std::function<void()> fn, double first, double period) {
    double now = Time::timeAsDouble();
    timers.push_back({owner->id(), now + (first < 0 ? 0 : first), period,
                      std::make_unique<std::function<void()>>(std::move(fn))});
}

void Scene::CancelTimers(const Component* owner) {
    if (timers.empty()) return;
    ObjectId id = owner->id();
    for (auto& t : timers)
        if (t.owner == id) t.owner = {};
}

void Scene::RunTimers(double now) {
    size_t n = timers.size();
    for (size_t i = 0; i < n; ++i) {
        // Catch up on missed periods, but never spin on a period of zero.
        int guard = 0;
        while (timers[i].owner && now + Time::kDeadlineTolerance >= timers[i].next && guard++ < 1000) {
            Component* c = static_cast<Component*>(Object::Lookup(timers[i].owner));
            if (!c || c->destroyPending) {
                timers[i].owner = {};
                break;
            }
            timers[i].next += timers[i].period > 0 ? timers[i].period : 1e30;
            std::function<void()>& fn = *timers[i].fn;  // stays put when the call adds timers
            HookScope hook(c->owner);
            fn();
        }
    }
    std::erase_if(timers, [](const Timer& t) { return !t.owner || !Object::Lookup(t.owner); });
}

void Scene::SendPause(bool paused) {
    WalkGuard walk(*this);
    size_t n = live.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live[i].get(); c && c->isActiveAndEnabled()) {
            const HookScope hook(c->owner);
            c->OnApplicationPause(paused);
        }
}

void Scene::SendQuit() {
    WalkGuard walk(*this);
    size_t n = live.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live[i].get(); c && c->isActiveAndEnabled()) {
            const HookScope hook(c->owner);
            c->OnApplicationQuit();
        }
}

}  // namespace engine
