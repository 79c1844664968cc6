// MeshRenderer: draws a mesh with the renderer's materials at its object's transform. The mesh
// is named in scene data ("mesh": "cube", a built-in primitive) or set in code; an unknown name
// is reported once and draws nothing.
#pragma once
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  public:
    // The mesh drawn: the one set in code, else the primitive named by meshName.
    const Mesh* mesh() const;
    std::shared_ptr<const Mesh> sharedMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> m);
    const std::string& meshName() const { return meshNameField; }
    void SetMeshName(std::string name);

    Bounds bounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

  private:
    void Resolve() const;

    std::string meshNameField;
    // The primitive found for meshNameField (a primitive carries its own name, so it tells
    // whether it is still the one named), or the mesh set in code.
    mutable std::shared_ptr<const Mesh> resolved;
    mutable bool reported = false;
    bool setInCode = false;
};

}  // namespace engine
