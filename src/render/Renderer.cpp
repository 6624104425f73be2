/*
 * Picks the renderer for a target: a build with VZ_RENDER_FILAMENT tries that backend first, and
 * the null renderer serves when it is not built in or cannot be created.
 */
#include "render/Renderer.h"

#include "render/NullRenderer.h"

#ifdef VZ_RENDER_FILAMENT
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "render/filament/FilamentRenderer.h"
#endif

namespace vz {

std::unique_ptr<Renderer> Renderer::create(const RenderTarget& target) {
#ifdef VZ_RENDER_FILAMENT
    std::string why;
    if (auto renderer = FilamentRenderer::create(target, why)) return renderer;
    const std::string line = "renderer: " + why + "; drawing nothing";
    if (target.log)
        target.log->error(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
#endif
    return std::make_unique<NullRenderer>(target);
}

}  // namespace vz
