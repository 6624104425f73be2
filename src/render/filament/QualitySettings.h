#pragma once
// What the display settings and the main camera's anti-aliasing passes ask of a frame, in the
// terms the backend offers (docs/rendering.md, "Display settings").
#include <cstdint>

namespace vz {

class Display;
class Object;

struct FrameQuality {
    int width = 0;  // the output size in pixels
    int height = 0;
    uint8_t samples = 1;  // multisampling
    bool fxaa = false;
    bool temporal = false;  // temporal anti-aliasing

    friend bool operator==(const FrameQuality&, const FrameQuality&) = default;
};

class QualitySettings {
  public:
    // The largest output side.
    static constexpr int kMaxSide = 4096;

    // targetWidth x targetHeight is what the window or the headless image offers.
    static FrameQuality of(const Display& display, const Object* camera, int targetWidth,
                           int targetHeight);
};

}  // namespace vz
