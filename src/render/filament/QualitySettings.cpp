#include "render/filament/QualitySettings.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/display.h"
#include "platform/post_pass.h"

namespace vz {

namespace {

constexpr unsigned kMaxSamples = 8;

// Full screen fills the target; a windowed resolution is the output size itself. Portrait
// orientations stand the output up, landscape ones lay it down.
void outputSize(const Display& display, int targetWidth, int targetHeight, FrameQuality& q) {
    q.width = display.fullScreen() ? targetWidth : display.width();
    q.height = display.fullScreen() ? targetHeight : display.height();
    q.width = std::clamp(q.width, 1, QualitySettings::kMaxSide);
    q.height = std::clamp(q.height, 1, QualitySettings::kMaxSide);
    const bool portrait = display.orientation == ScreenOrientation::Portrait ||
                          display.orientation == ScreenOrientation::PortraitUpsideDown;
    if (portrait != (q.height > q.width) && q.width != q.height) std::swap(q.width, q.height);
}

// The passes on the camera's object: FXAA, or the selectable pass by its mode. Every FXAA
// variant and NFAA draw as FXAA; SSAA as four samples; DLAA as temporal anti-aliasing.
void passes(const Object& camera, FrameQuality& q) {
    if (const FXAA* fxaa = camera.getComponent<FXAA>(); fxaa && fxaa->enabled()) q.fxaa = true;
    const Antialiasing* aa = camera.getComponent<Antialiasing>();
    if (!aa || !aa->enabled()) return;
    switch (aa->mode) {
        case AAMode::SSAA:
            q.samples = std::max<uint8_t>(q.samples, 4);
            break;
        case AAMode::DLAA:
            q.temporal = true;
            break;
        default:
            q.fxaa = true;
    }
}

}  // namespace

FrameQuality QualitySettings::of(const Display& display, const Object* camera, int targetWidth,
                                 int targetHeight) {
    FrameQuality q;
    outputSize(display, targetWidth, targetHeight, q);
    const unsigned asked = unsigned(std::clamp(display.msaaSamples, 1, int(kMaxSamples)));
    q.samples = uint8_t(std::bit_floor(asked));
    if (camera) passes(*camera, q);
    return q;
}

}  // namespace vz
