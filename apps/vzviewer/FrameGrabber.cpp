#include "vzviewer/FrameGrabber.h"

#include <algorithm>

namespace vzviewer {

vz::Pixels FrameGrabber::grab(vz::Viewer& viewer, vz::Vec2 viewShift) {
    if (vz::Renderer* own = viewer.renderer()) return own->readPixels();
    vz::Renderer& renderer = headless(viewer.engine());
    renderer.setViewShift(viewShift);
    // Counts as a render of the main camera, as a drawn frame does, also when nothing changed
    // since the last snapshot.
    renderer.drawNextFrame();
    renderer.renderFrame(viewer.engine());
    return renderer.readPixels();
}

vz::Renderer& FrameGrabber::headless(vz::Engine& engine) {
    if (headless_) return *headless_;
    vz::Display& display = engine.display();
    // The host may have set any size; an image needs at least a pixel each way.
    headless_ = vz::Renderer::create(
        {nullptr, std::max(display.width(), 1), std::max(display.height(), 1), &engine.log()});
    // From now on the session reports the device that draws its snapshots.
    display.device = headless_->device();
    return *headless_;
}

}  // namespace vzviewer
