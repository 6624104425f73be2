// Leaving out frames that would draw what the last one drawn did.
#include "platform/engine.h"
#include "render/filament/FilamentRenderer.h"

namespace vz {

bool FilamentRenderer::unchanged(Engine& engine, const Camera* main, const FrameQuality& quality,
                                 const std::vector<OverlayQuad>* over,
                                 std::span<const ParticleBatch> particles) {
    changes_.begin();
    changes_.add(target_.nativeWindow);
    changes_.add(target_.width), changes_.add(target_.height);
    changes_.add(quality.width), changes_.add(quality.height);
    changes_.add(quality.samples), changes_.add(quality.fxaa), changes_.add(quality.temporal);
    const Display& display = engine.display();
    changes_.add(display.width()), changes_.add(display.height());
    changes_.add(viewShift().x), changes_.add(viewShift().y);
    changes_.addScene(engine);
    changes_.addCamera(main);
    if (main && over) {
        changes_.addOverlays(overlays_.behindScene());
        changes_.addOverlays(*over);
        changes_.addWorldQuads(overlays_.worldQuads());
        changes_.addParticles(particles);
    }
    // Detached, every frame still mirrors the scene and counts as a render.
    return swapChain_ && !changes_.changed() && !engine.renderHooks().framesWanted();
}

}  // namespace vz
