#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace engine {

TINTTOWN_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Base<Renderer>().Field("mesh", &MeshRenderer::meshNameField);
}

void MeshRenderer::Resolve() const {
    if (setInCode) return;
    // Scene data writes the name straight into the field, so the check is against the name.
    if (resolved ? resolved->name == meshNameField : meshNameField.empty()) return;
    resolved = meshNameField.empty() ? nullptr : Mesh::Primitive(meshNameField);
    if (!resolved && !meshNameField.empty() && !reported) {
        reported = true;
        Log::Error(ErrorPrefix(*this) + "no mesh named \"" + meshNameField + "\"");
    }
}

const Mesh* MeshRenderer::mesh() const {
    Resolve();
    return resolved.get();
}

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
    Resolve();
    return resolved;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    resolved = std::move(m);
    setInCode = true;
}

void MeshRenderer::SetMeshName(std::string n) {
    meshNameField = std::move(n);
    setInCode = false;
    reported = false;
    resolved.reset();  // a mesh set in code may carry a primitive's name
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m || !hasOwner()) return Renderer::bounds();
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
