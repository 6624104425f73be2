#pragma once
// Screen-space interface quads in a view of their own, without post processing, blended over what
// is drawn before it, one quad per entry in the order they are listed: the canvases behind the
// scene are drawn before the scene's view, the others after it.
#include <vector>

#include "platform/display.h"
#include "render/OverlayBuilder.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class GpuTextures;

class OverlayPass {
  public:
    OverlayPass(filament::Engine& engine, GpuTextures& textures, const char* name);
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;
    ~OverlayPass();

    bool ready() const { return material_ != nullptr; }
    // This frame's quads; rects are in display pixels, mapped onto the viewport.
    void sync(const std::vector<OverlayQuad>& quads, const Display& display,
              const filament::Viewport& viewport);
    // Nothing to draw when the list is empty.
    bool empty() const { return shown_ == 0; }
    const filament::View& view() const { return *view_; }

  private:
    struct Slot {
        utils::Entity entity;
        filament::VertexBuffer* vertices = nullptr;
        filament::MaterialInstance* instance = nullptr;
        bool shown = false;
    };

    void place(Slot& slot, const OverlayQuad& quad, float width, float height, uint16_t order);
    Slot& slot(size_t index);
    void setShown(Slot& slot, bool shown);

    filament::Engine& engine_;
    GpuTextures& textures_;
    filament::Material* material_ = nullptr;
    filament::IndexBuffer* indices_ = nullptr;
    filament::Scene* scene_ = nullptr;
    filament::View* view_ = nullptr;
    filament::Camera* camera_ = nullptr;
    utils::Entity cameraEntity_;
    std::vector<Slot> slots_;
    size_t shown_ = 0;
};

}  // namespace vz
