// Renderer: the base of components that draw with materials, one per slot. The slots hold
// shared material assets until something asks for materials(): each slot then gets this
// renderer's own copy (created once), so changing its color or texture leaves every other
// renderer that uses the same asset alone. sharedMaterials() reads the slots as they are (own
// copies included); assigning a material puts that exact asset in the slot. A copied renderer
// (Instantiate) starts from the original's current materials and makes its own copies again.
// The list itself is shared by a renderer and its copies until one of them changes it: a street
// of house copies holds one list per look, not one per house.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace engine {

// A renderer's slots: one list shared by copies, copied before a change when another holder or
// a cache (Freeze) can see it.
class MaterialList {
  public:
    using List = std::vector<std::shared_ptr<Material>>;
    const List& get() const { return list ? *list : Empty(); }
    // The list to change, this holder's own.
    List& Edit();
    void Set(List l);
    // Holds `l` as it is, shared with whoever else holds it; a change copies it first.
    void Share(std::shared_ptr<List> l);

  private:
    static const List& Empty();
    std::shared_ptr<List> list;
    bool frozen = false;  // others may hold it without a reference count (a cache's weak one)
};

template <>
struct FieldCodec<MaterialList> {
    static bool Read(const Json& j, MaterialList& out, LoadContext& ctx) {
        MaterialList::List read;
        const bool ok = FieldCodec<MaterialList::List>::Read(j, read, ctx);
        out.Set(std::move(read));
        return ok;
    }
    static void Remap(MaterialList&, const IdRemap&) {}
};
template <>
struct FieldText<MaterialList> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Show(const MaterialList& m) { return FieldText<MaterialList::List>::Show(m.get()); }
};
namespace detail {
template <>
struct HoldsNoIds<MaterialList> : std::true_type {};  // assets, shared by path
}  // namespace detail

class Renderer : public Component {
  public:
    // This renderer's own material instances, one per slot (an empty slot stays none).
    const std::vector<std::shared_ptr<Material>>& materials();
    // Slot 0's own instance; none without slots.
    Material* material();
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots.get(); }
    Material* sharedMaterial() const { return slots.get().empty() ? nullptr : slots.get()[0].get(); }
    int materialCount() const { return int(slots.get().size()); }

    // Puts these assets (not copies) in the slots.
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { slots.Set(std::move(list)); }
    // Takes this list of assets as the slots, shared with its other holders (a cache of merged
    // renderers' lists); a change to a slot then copies it first.
    void ShareMaterials(std::shared_ptr<std::vector<std::shared_ptr<Material>>> list) {
        slots.Share(std::move(list));
    }
    // Slot `slot` (grown as needed) gets the asset itself; a negative slot is refused.
    void SetMaterial(int slot, std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetMaterial(0, std::move(m)); }

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const;

    static void Reflect(TypeBuilder<Renderer>& t);

  private:
    MaterialList slots;
};

}  // namespace engine
