/*
 * Keeps a renderer's material slots in a copy-on-write list. Slot changes go through Edit or Set,
 * which switch to a separate list when the current one is frozen or has other holders; materials()
 * builds on Edit to swap in per-renderer instances.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {

TINTTOWN_COMPONENT(Renderer);

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::slots);
}

const MaterialList::List& MaterialList::Empty() {
    static const List empty;
    return empty;
}

MaterialList::List& MaterialList::Edit() {
    if (!list)
        list = std::make_shared<List>();
    else if (frozen || list.use_count() > 1)
        list = std::make_shared<List>(*list);
    frozen = false;
    return *list;
}

void MaterialList::Set(List l) {
    // Dropping the list makes get() fall back to the static empty one.
    if (l.empty())
        list.reset();
    else if (!list || frozen || list.use_count() > 1)
        list = std::make_shared<List>(std::move(l));
    else
        *list = std::move(l);
    frozen = false;
}

void MaterialList::Share(std::shared_ptr<List> l) {
    list = std::move(l);
    frozen = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    const auto& shared = slots.get();
    // Tested before Edit, so slots that are all empty or already owned don't cost a copy of a
    // shared list.
    const bool own = std::all_of(shared.begin(), shared.end(),
                                 [this](const auto& m) { return !m || m->instanceOwner() == id(); });
    if (own) return shared;
    for (auto& m : slots.Edit())
        if (m && m->instanceOwner() != id()) m = m->Instance(id());
    return slots.get();
}

Material* Renderer::material() {
    if (slots.get().empty()) return nullptr;
    // Instances every slot, not just the first.
    return materials()[0].get();
}

void Renderer::SetMaterial(int slot, std::shared_ptr<Material> m) {
    if (slot < 0) return Fail(*this, "SetMaterial: negative slot " + std::to_string(slot));
    auto& list = slots.Edit();
    // Slot 3 on a one-slot list grows it to four, leaving 1 and 2 null.
    if (size_t(slot) >= list.size()) list.resize(size_t(slot) + 1);
    list[size_t(slot)] = std::move(m);
}

Bounds Renderer::bounds() const {
    // A zero-size box at the object's position, for subclasses that don't override it.
    return Bounds(transform().position(), Vec3(0));
}

}  // namespace engine
