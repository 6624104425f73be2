#include "render/Renderer.h"

#include "render/NullRenderer.h"

namespace vz {

std::unique_ptr<Renderer> Renderer::create(const RenderTarget& target) {
    return std::make_unique<NullRenderer>(target);
}

}  // namespace vz
