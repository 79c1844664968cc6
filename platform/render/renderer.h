// Renderer: the base of components that draw with materials, one per slot. The slots hold
// shared material assets until something asks for materials(): each slot then gets this
// renderer's own copy (created once), so changing its color or texture leaves every other
// renderer that uses the same asset alone. sharedMaterials() reads the slots as they are (own
// copies included); assigning a material puts that exact asset in the slot. A copied renderer
// (Instantiate) starts from the original's current materials and makes its own copies again.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace engine {

class Renderer : public Component {
  public:
    // This renderer's own material instances, one per slot (an empty slot stays none).
    const std::vector<std::shared_ptr<Material>>& materials();
    // Slot 0's own instance; none without slots.
    Material* material();
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    Material* sharedMaterial() const { return slots.empty() ? nullptr : slots[0].get(); }
    int materialCount() const { return int(slots.size()); }

    // Puts these assets (not copies) in the slots.
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { slots = std::move(list); }
    // Slot `slot` (grown as needed) gets the asset itself; a negative slot is refused.
    void SetMaterial(int slot, std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetMaterial(0, std::move(m)); }

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const;

    static void Reflect(TypeBuilder<Renderer>& t);

  private:
    std::vector<std::shared_ptr<Material>> slots;
};

}  // namespace engine
