/*
 * Keeps a tree of owned objects and runs component hooks as parts of it join a scene or switch on
 * and off. Without a scene, Attach, AddChild and SetActive change the tree or its flags and run no
 * hooks. With one, Attach and AddChild hand the newcomer to the scene before its hooks run.
 * SetActive compares the effective state before and after, then walks the subtree if it changed.
 */
#include "platform/core/game_object.h"

#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(std::string name) : GameObject(InternedName(name)) {}

GameObject::GameObject(const InternedName& name) : objectName(name) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    xform = t.get();
    components.push_back(std::move(t));
}

// Components go from last to first, so the Transform, which the constructor put in first, is freed
// last.
GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives its parent.
    children.clear();
    while (!components.empty()) components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent)
        if (!g->isActive) return false;
    return true;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->owner = this;
    components.push_back(std::move(c));
    StructureChanged();
    if (ownerScene) {
        ownerScene->Register(raw);
        if (activeInHierarchy()) {
            raw->NotifyAwake();
            raw->NotifyEnabled();  // unless Awake disabled it or its object
        }
    }
    return raw;
}

// Under an inactive parent both was and now are false, so the flag changes but no hook runs.
void GameObject::SetActive(bool active) {
    if (isActive == active) return;
    StructureChanged();
    bool was = activeInHierarchy();
    isActive = active;
    bool now = activeInHierarchy();
    if (was != now) HierarchyActivationChanged(now);
}

void GameObject::HierarchyActivationChanged(bool nowActive) {
    if (!ownerScene) return;
    if (nowActive) ownerScene->MarkStartsPending();
    // Components may create or destroy siblings in their hooks: walk by index.
    for (size_t i = 0; i < components.size(); ++i) {
        // Fetched anew each turn, since a hook may grow the vector and move its storage.
        Component* c = components[i].get();
        if (c->destroyPending) continue;
        if (nowActive) {
            c->NotifyAwake();
            c->NotifyEnabled();
        } else {
            c->NotifyDisabled();
            c->StopAllRoutines();
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // A hook that calls SetActive runs its own nested walk, so carrying on here would give the
        // children hooks for a state that has passed.
        if (activeInHierarchy() != nowActive) break;  // a hook flipped us back
        // An inactive child's subtree was inactive before and stays so.
        if (children[i]->isActive) children[i]->HierarchyActivationChanged(nowActive);
    }
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    // A refused child is destroyed on return, because the parameter owns it.
    if (!child || child->parent || child->ownerScene) return nullptr;
    GameObject* raw = child.get();
    raw->parent = this;
    children.push_back(std::move(child));
    if (ownerScene) {
        ownerScene->AdoptExisting(*raw);
        ownerScene->RunCreationHooks(*raw);
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::TakeFromHolder() {
    std::vector<std::unique_ptr<GameObject>>* list =
        parent ? &parent->children : (ownerScene ? &ownerScene->roots : nullptr);
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise delete this object. The parent and
            // ownerScene fields keep their old values.
            std::unique_ptr<GameObject> owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* s) {
    ownerScene = s;
    for (auto& ch : children) ch->SetSceneRecursive(s);
}

// Frees nothing: it flags the whole subtree, and activation walks then skip the flagged
// components.
void GameObject::MarkDestroyPending() {
    pendingDestroy = true;
    for (auto& c : components) {
        c->destroyPending = true;
        c->StopAllRoutines();
    }
    for (auto& ch : children) ch->MarkDestroyPending();
}

// "Body/Door" splits into head "Body" and rest "Door", which the child searches in turn. The first
// child with a matching name decides the result, even if a later namesake holds the rest of the
// path.
GameObject* GameObject::FindChild(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& ch : children)
        if (ch->objectName.str() == head) return rest.empty() ? ch.get() : ch->FindChild(rest);
    return nullptr;
}

}  // namespace engine
