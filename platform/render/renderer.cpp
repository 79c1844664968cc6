#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {

TINTTOWN_COMPONENT(Renderer);

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::slots);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (auto& m : slots)
        if (m && m->instanceOwner() != id()) m = m->Instance(id());
    return slots;
}

Material* Renderer::material() {
    if (slots.empty()) return nullptr;
    return materials()[0].get();
}

void Renderer::SetMaterial(int slot, std::shared_ptr<Material> m) {
    if (slot < 0) return Fail(*this, "SetMaterial: negative slot " + std::to_string(slot));
    if (size_t(slot) >= slots.size()) slots.resize(size_t(slot) + 1);
    slots[size_t(slot)] = std::move(m);
}

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vec3(0));
}

}  // namespace engine
