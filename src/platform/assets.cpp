#include "platform/assets.h"

#include <algorithm>

namespace vz {

Material& RuntimeAssets::copyMaterial(const Material& original) {
    auto copy = std::make_shared<Material>(original.name);
    copy->copyPropertiesFrom(original);
    return *add(std::move(copy));
}

size_t RuntimeAssets::collect() {
    // Every Ref holds the asset's life token, so a token held only by the asset means no Ref.
    auto unreferenced = [](const std::shared_ptr<Lifetime>& a) {
        return a.use_count() == 1 && a->lifeToken().use_count() == 1;
    };
    // Releasing a material may leave its textures unreferenced: repeat until nothing goes.
    size_t released = 0;
    for (size_t n; (n = std::erase_if(assets_, unreferenced)) > 0;) released += n;
    return released;
}

}  // namespace vz
