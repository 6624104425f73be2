/*
 * Draws flat interface quads through a scene, view and camera of its own. sync converts the quads
 * from display pixels to clip space and hands them to the batch, which does the uploading and
 * ordering. The batch needs its material, so ready() must hold before quads are passed in.
 */
#include "render/filament/OverlayPass.h"

#include <algorithm>

namespace vz {

namespace {

// Display pixels to clip space.
QuadBatch::Quad clipQuad(const OverlayQuad& quad, float width, float height) {
    // On a display 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. y is not flipped, so 0 is the
    // bottom edge.
    const ScreenRect& r = quad.rect;
    const float x0 = r.min.x / width * 2 - 1, x1 = r.max.x / width * 2 - 1;
    const float y0 = r.min.y / height * 2 - 1, y1 = r.max.y / height * 2 - 1;
    // One depth for all quads: which lies on top is decided by the batch's blend order.
    constexpr float z = 0.5f;
    // The image pointer is borrowed, so the source quad must live until the batch has synced.
    return {{{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}}, quad.color, quad.image.get()};
}

}  // namespace

OverlayPass::OverlayPass(filament::Engine& engine, GpuTextures& textures, const char* name)
    : engine_(engine) {
    scene_ = engine.createScene();
    view_ = engine.createView();
    cameraEntity_ = utils::EntityManager::get().create();
    camera_ = engine.createCamera(cameraEntity_);
    view_->setName(name);
    view_->setScene(scene_);
    view_->setCamera(camera_);
    // Lets what earlier views drew show through where no quad covers it.
    view_->setBlendMode(filament::View::BlendMode::TRANSLUCENT);
    view_->setPostProcessingEnabled(false);
    view_->setShadowingEnabled(false);
    // The corners are already in clip space, so testing them against the camera's frustum would
    // mean nothing.
    view_->setFrustumCullingEnabled(false);
    // Drawn without post processing: colours and images go out as given.
    batch_ = std::make_unique<QuadBatch>(
        engine, textures, *scene_, MaterialPackages::Kind::Overlay, GpuTextures::Encoding::Raw,
        filament::TextureSampler(filament::TextureSampler::MagFilter::LINEAR));
}

OverlayPass::~OverlayPass() {
    // The batch removes its entities from scene_, so it has to go before the scene does.
    batch_.reset();
    engine_.destroyCameraComponent(cameraEntity_);
    utils::EntityManager::get().destroy(cameraEntity_);
    engine_.destroy(view_);
    engine_.destroy(scene_);
}

void OverlayPass::sync(const std::vector<OverlayQuad>& quads, const Display& display,
                       const filament::Viewport& viewport) {
    view_->setViewport(viewport);
    // At least 1, so that a display of size zero does not cause a division by zero.
    const float width = float(std::max(display.width(), 1));
    const float height = float(std::max(display.height(), 1));
    clipQuads_.clear();
    for (const OverlayQuad& quad : quads) clipQuads_.push_back(clipQuad(quad, width, height));
    batch_->sync(clipQuads_);
}

}  // namespace vz
