#pragma once
// Draws nothing but the main camera's background: each frame counts as one render of the main
// camera, so that everything listening for renders behaves as with a real renderer. It builds the
// particle sprites a real renderer would draw, and counts them.
#include "platform/math.h"
#include "render/ParticleSprites.h"
#include "render/Renderer.h"

namespace vz {

class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(const RenderTarget& target)
        : width_(target.width), height_(target.height) {}

    void renderFrame(Engine& engine) override;
    Pixels readPixels() const override;
    GraphicsDevice device() const override { return {}; }
    bool setTarget(const RenderTarget& target, std::string& why) override;
    void detach() override { attached_ = false; }

    int renders() const { return renders_; }
    // The particle sprites of the last frame rendered.
    size_t particleSprites() const { return particles_.spriteCount(); }

  private:
    int width_;
    int height_;
    int renders_ = 0;
    bool attached_ = true;
    Color background_ = Color::black();
    ParticleSprites particles_;
};

}  // namespace vz
