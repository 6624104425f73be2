/*
 * Remembers the main camera's background at each render and answers a pixel read with an image
 * filled with that one colour. Renders are counted even while detached, but pixels are given only
 * when attached, after at least one render and for a positive size.
 */
#include "render/NullRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/camera.h"
#include "platform/engine.h"

namespace vz {

namespace {

// Clamps before scaling, so out-of-range channels saturate instead of wrapping: 0.5 gives 127.5,
// which rounds to 128, and 1.7 gives 255.
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void NullRenderer::renderFrame(Engine& engine) {
    Camera* main = Camera::main(engine);
    if (!main) return;
    ++renders_;
    background_ = main->backgroundColor;
    particles_.build(engine, *main);
    engine.renderHooks().cameraRendered(*main);
}

bool NullRenderer::setTarget(const RenderTarget& target, std::string&) {
    width_ = target.width;
    height_ = target.height;
    attached_ = true;
    return true;
}

Pixels NullRenderer::readPixels() const {
    Pixels out;
    if (!attached_) {
        out.error = "no surface attached";
        return out;
    }
    if (renders_ == 0 || width_ <= 0 || height_ <= 0) {
        out.error = "no frame rendered";
        return out;
    }
    const uint8_t rgba[4] = {toByte(background_.r), toByte(background_.g), toByte(background_.b),
                             toByte(background_.a)};
    // Widened before multiplying, so a large image does not overflow int.
    const size_t count = size_t(width_) * size_t(height_);
    std::shared_ptr<uint8_t[]> data(new uint8_t[count * 4]);
    for (size_t i = 0; i < count; ++i) std::copy(rgba, rgba + 4, data.get() + i * 4);
    out.width = width_;
    out.height = height_;
    out.data = std::move(data);
    return out;
}

}  // namespace vz
