#pragma once
// Screen-space interface quads in a view of their own, without post processing, blended over what
// is drawn before it, one quad per entry in the order they are listed: the canvases behind the
// scene are drawn before the scene's view, the others after it.
#include <memory>
#include <vector>

#include "platform/display.h"
#include "render/OverlayBuilder.h"
#include "render/filament/FilamentHeaders.h"
#include "render/filament/QuadBatch.h"

namespace vz {

class GpuTextures;

class OverlayPass {
  public:
    OverlayPass(filament::Engine& engine, GpuTextures& textures, const char* name);
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;
    ~OverlayPass();

    bool ready() const { return batch_->ready(); }
    // This frame's quads; rects are in display pixels, mapped onto the viewport.
    void sync(const std::vector<OverlayQuad>& quads, const Display& display,
              const filament::Viewport& viewport);
    // Nothing to draw when the list is empty.
    bool empty() const { return batch_->shown() == 0; }
    const filament::View& view() const { return *view_; }

  private:
    filament::Engine& engine_;
    filament::Scene* scene_ = nullptr;
    filament::View* view_ = nullptr;
    filament::Camera* camera_ = nullptr;
    utils::Entity cameraEntity_;
    std::unique_ptr<QuadBatch> batch_;
    std::vector<QuadBatch::Quad> clipQuads_;
};

}  // namespace vz
