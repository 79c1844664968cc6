// Scene: owns the root objects, runs the frame phases over its components and the deferred
// destroys. Objects enter a scene when created in it (CreateObject, Instantiate, the scene
// loader); their Awake/OnEnable run then, Start at the next Start phase.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {
struct IdRemap;
}

namespace engine {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();

    // A new empty active object at the root (or under parent).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Copies a template object with its children and components; the copy is named after the
    // template plus "(Clone)", and references inside the copied tree point into the copy.
    // Components are copied through their registered copy; a copied event keeps its data-bound
    // calls, not its run-time listeners, and timers and routines stay with the original. A root copy takes
    // the template's world position and rotation; under a parent it keeps the local values unless
    // worldPositionStays.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);

    // A copy of `original` and its subtree outside any scene, held as a template holds its objects
    // (no hooks run; references inside the tree point into the copy; the original's name).
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

    // Adopts a tree built outside the scene (the scene loader) without running hooks yet;
    // RunCreationHooks then awakes it.
    GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent = nullptr);
    // Registers a subtree that was just put under one of this scene's objects (no hooks).
    void AdoptExisting(GameObject& subtreeRoot);
    // Awake + OnEnable of every active component below root, in tree order.
    void RunCreationHooks(GameObject& root);

    // Marks for removal at the end of the frame; its routines stop at once.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Removes at once (tests, teardown). Never from inside the object's own hooks.
    void DestroyImmediate(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    GameObject* Find(std::string_view name) const;  // first object of that name, depth first
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots)
            for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Frame phases, called by the Engine in its fixed order.
    void RunStarts();
    // Something may have become active or enabled: the next start phase looks again at the
    // components still waiting for their Start (most wait on inactive objects for good).
    void MarkStartsPending() { startsPending = true; }
    void RunUpdates();
    void RunLateUpdates();
    void RunTimers(double now);
    void FlushDestroys();
    void SendPause(bool paused);
    void SendQuit();

    // Component bookkeeping (GameObject and Component call these).
    void Register(Component* c);
    // The component's OnEnable ran before its Start: the next start phase starts it.
    void QueueStart(Component* c);
    void AddTimer(Component* owner, std::function<void()> fn, double first, double period);
    void CancelTimers(const Component* owner);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    // A listed updater fell asleep / a woken one is not listed (Component's Sleep/WakeUpdates).
    void NoteUpdaterAsleep() { updatersAsleep = true; }
    void ListUpdater(Component* c);

    size_t ComponentCount() const;  // components alive in the scene

  private:
    friend class Transform;
    friend class GameObject;
    struct Timer {
        ObjectId owner;
        double next;
        double period;
        // Its own allocation: a tick calls it in place (no copy) while the call may add timers.
        std::unique_ptr<std::function<void()>> fn;
    };
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, struct IdRemap& remap);
    // Update or LateUpdate of each started, active and enabled component of `list`.
    void RunFrameHook(const std::vector<Ref<Component>>& list, void (Component::*hook)());
    // Marks a phase walking live/unstarted by index: no compaction under it.
    struct WalkGuard {
        explicit WalkGuard(Scene& s) : scene(s) { ++scene.walking; }
        ~WalkGuard() { --scene.walking; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        Scene& scene;
    };
    void RemoveFromLive();
    // Packs up to `count` more entries of live (RemoveFromLive started it).
    void CompactLive(size_t count);
    static constexpr size_t kLiveCompactedPerFrame = 32768;
    void RunDestroyHooks(GameObject& g);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Ref<Component>> live;  // every component in creation order
    // Destroyed entries not compacted away yet: the lists are compacted once they are a good
    // share of them, so a street that loses a few pieces a frame never walks all of it each frame.
    size_t liveGaps = 0;
    bool compactingLive = false;
    size_t compactRead = 0, compactWrite = 0;
    int walking = 0;  // phases walking live/unstarted right now
    // Components whose OnEnable ran and whose Start has not: a component on an inactive object
    // joins when its object comes on, so a street of hidden parts costs the start phase nothing.
    std::vector<Ref<Component>> unstarted;
    bool startsPending = true;
    // The components whose type has an Update or LateUpdate, in creation order; unregistered
    // types count as having both.
    std::vector<Ref<Component>> updaters;
    bool updatersAsleep = false;  // some listed updater sleeps: the list drops it after the phase
    std::vector<Ref<Component>> lateUpdaters;
    std::vector<Timer> timers;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    Scene* previous = nullptr;
};

}  // namespace engine
