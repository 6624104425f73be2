#pragma once
// The threads that own renderers. The graphics engine runs only on the thread that started it,
// its shutdown included, while a host may destroy a viewer on any thread: a renderer whose viewer
// goes on another thread waits here until its own thread destroys it, at that thread's next view
// call or at its end.
#include <memory>
#include <thread>

#include "render/Renderer.h"

namespace vz {

class RenderThreads {
  public:
    // The calling thread owns renderers from now on; what waits for it when it ends is destroyed
    // on it then.
    static void enlist();
    // Hands renderer to owner, which destroys it. False when owner has ended (or never enlisted):
    // nothing can shut the renderer down then, and it is kept until the process ends.
    static bool release(std::unique_ptr<Renderer> renderer, std::thread::id owner);
    // Destroys the renderers waiting for the calling thread.
    static void drain();
};

}  // namespace vz
