#pragma once
// Draws a mesh with one material per primitive.
#include <vector>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

class MeshRenderer : public Component {
    VZ_COMPONENT(MeshRenderer)
  public:
    Ref<Mesh> mesh;
    // Slot i draws primitive i; an empty slot draws with the renderer's default look.
    std::vector<Ref<Material>> materials;

    // The first slot's material; nullptr when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
};

}  // namespace vz
