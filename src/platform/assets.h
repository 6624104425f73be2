#pragma once
// Assets made while the viewer runs: loaded textures, material copies. A package's own assets
// live as long as the package; these live until a collection finds nothing referencing them.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/material.h"
#include "platform/ref.h"

namespace vz {

class RuntimeAssets {
  public:
    // Keeps the asset until a collection finds it unreferenced.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> asset) {
        static_assert(std::is_base_of_v<Lifetime, T>);
        if (asset) assets_.push_back(asset);
        return asset;
    }
    // A new material with the name and every property of original.
    Material& copyMaterial(const Material& original);

    // Releases every asset that nothing but this store holds: no Ref points at it and no other
    // owner shares it (a texture stays while a material property holds it). Returns how many.
    size_t collect();
    size_t size() const { return assets_.size(); }

  private:
    std::vector<std::shared_ptr<Lifetime>> assets_;
};

}  // namespace vz
