#pragma once
// What both generations' MatSwitchDetail hold and do: one visual element's renderers and
// alternative objects, and the materials of its variants. Variant i shows G[i] alone and paints
// the renderers with Mats[i].
#include <vector>

#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/object.h"
#include "platform/registry.h"

class MatSwitchDetailBase : public vz::Component {
  public:
    template <typename T>
    static void describe(vz::TypeBuilder<T>& t) {
        VZ_FIELDS(t, SKMR, MR, G, Tranmat, Mats);
    }

    // Shows variant i. A variant outside a non-empty G or Mats aborts (vz::IndexOutOfRange)
    // before anything changes, so a bad number never leaves the element without any object.
    // With no materials only the objects switch.
    void SetMat(int i);

    // Skinned meshes draw through the platform's one renderer type, so both lists hold it.
    std::vector<vz::Ref<vz::MeshRenderer>> SKMR;
    std::vector<vz::Ref<vz::MeshRenderer>> MR;
    std::vector<vz::Ref<vz::Object>> G;
    vz::Ref<vz::Material> Tranmat;  // takes a copy of the chosen material's properties
    std::vector<vz::Ref<vz::Material>> Mats;

  private:
    void checkVariant(int i) const;
    void showObject(int i);
    void paint(const vz::Ref<vz::Material>& material);
};
