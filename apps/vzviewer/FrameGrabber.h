#pragma once
// The current frame's pixels for snapshots. A viewer with its own renderer draws every frame, so
// its last frame is the current one; without one (a session run as fast as it goes), drawing
// every frame would cost far more than the session, so a headless renderer, started on first
// use at the display's size, draws the current state when a snapshot asks for it.
#include <memory>

#include "render/Renderer.h"
#include "viewer/viewer.h"

namespace vzviewer {

class FrameGrabber {
  public:
    // Pixels of the current frame, or no pixels and an error saying why; a headless frame is
    // drawn with viewShift (see Renderer::setViewShift), the viewer's own has its last frame's.
    vz::Pixels grab(vz::Viewer& viewer, vz::Vec2 viewShift);

  private:
    vz::Renderer& headless(vz::Engine& engine);

    std::unique_ptr<vz::Renderer> headless_;
};

}  // namespace vzviewer
