#pragma once
// The renderer interface: draws the engine's open scenes each frame, reading the platform scene
// as it is at step 9 (transforms, activity, materials, the main camera, display settings).
// Backends live beside it; without one built, the null renderer stands in.
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/math.h"
#include "platform/render_hooks.h"
#include "platform/texture.h"

namespace vz {

class Log;

// Where frames go: a native window of the host, or an offscreen image of the given size.
struct RenderTarget {
    void* nativeWindow = nullptr;  // null: headless
    int width = 320;
    int height = 180;
    Log* log = nullptr;  // where create() says why it fell back; standard error without one
};

class Renderer : public FrameRenderer {
  public:
    // The best renderer this build offers for target.
    static std::unique_ptr<Renderer> create(const RenderTarget& target);

    // The last frame drawn, RGBA8 rows top to bottom; no pixels (and an error) before the first.
    virtual Pixels readPixels() const = 0;
    virtual GraphicsDevice device() const = 0;

    // Moves drawing to another target (another window, or an image of another size); what the
    // renderer holds of the scene stays. False, with why, when no frame can go there: the
    // renderer is then detached.
    virtual bool setTarget(const RenderTarget& target, std::string& why) = 0;
    // Frames go nowhere until the next setTarget; each still mirrors the scene and counts as a
    // render of the main camera, and readPixels has none.
    virtual void detach() = 0;
    // A renderer may leave out frames in which nothing it draws has changed (no render is then
    // reported); this has the next frame drawn all the same: a window uncovered, a snapshot.
    virtual void drawNextFrame() {}

    // The host's own offset of the picture, in the display's pixels (x right, y up): a lens
    // shift of the camera drawn, so that no scene component sees it (the main camera, the rays
    // cast through it and the screen-space canvases stay where they are). From the next frame.
    void setViewShift(Vec2 pixels) { viewShift_ = pixels; }
    Vec2 viewShift() const { return viewShift_; }

  private:
    Vec2 viewShift_{};
};

}  // namespace vz
