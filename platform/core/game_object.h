// GameObject: a named node of the scene with a Transform (always its first component), other
// components and children. Parents own their children and components through unique_ptr;
// the Scene owns the roots. Objects held by a template (not in a scene) run no hooks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/interned_name.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
  public:
    // Bumped whenever an object changes parent, is switched on or off, or gains or loses a
    // component or child, so lookups over the hierarchy (a UI rectangle's root canvas, the UI
    // hit test's picture) can keep their answer until it does.
    static uint64_t StructureRevision() { return structureRevision; }
    static void StructureChanged() { ++structureRevision; }

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return objectName.str(); }
    void SetName(std::string_view n) { objectName = InternedName(n); }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    bool activeSelf() const { return isActive; }
    bool activeInHierarchy() const;
    // Runs OnEnable/OnDisable of the subtree and stops its routines when it goes inactive.
    void SetActive(bool active);

    Transform& transform() { return *xform; }
    const Transform& transform() const { return *xform; }
    Scene* scene() const { return ownerScene; }
    bool destroyPending() const { return pendingDestroy; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Takes ownership; runs Awake/OnEnable when the object is active in a scene.
    Component* Attach(std::unique_ptr<Component> c);
    // Takes a parentless object built outside any scene as the last child (the loader builds
    // trees this way). In a scene, its hooks run as for a created object.
    GameObject* AddChild(std::unique_ptr<GameObject> child);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Calls fn(T*) for each component of type T, in order, without building a list.
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Appends to `out` instead of making a list: for hooks that run often and keep a list to reuse.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    GameObject* Parent() const { return parent; }
    // Direct child by name, or a slash path of names ("Body/Door").
    GameObject* FindChild(std::string_view path) const;

  private:
    friend class Transform;
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children) ch->CollectInChildren<T>(out, includeInactive);
    }
    // A copy bearing the same name, shared with its original (Scene::CloneTree).
    explicit GameObject(const InternedName& name);
    void SetSceneRecursive(Scene* s);
    // Takes this object out of its holder (the parent's children or the scene's roots) and hands
    // over the ownership; none when nothing holds it (already taken, or not in a scene).
    std::unique_ptr<GameObject> TakeFromHolder();
    // Runs the hooks of the subtree after its active-in-hierarchy state became nowActive.
    void HierarchyActivationChanged(bool nowActive);
    void MarkDestroyPending();

    InternedName objectName;  // shared with every object of that name
    int objectLayer = 0;
    bool isActive = true;
    bool pendingDestroy = false;
    bool destroyWalked = false;  // its destroy hooks have been walked
    Transform* xform = nullptr;
    Scene* ownerScene = nullptr;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
    static inline uint64_t structureRevision = 1;
};

}  // namespace engine
