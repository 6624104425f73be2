#pragma once
// The viewer as a view inside a host's layout: a surface it draws on (attached, resized,
// detached and attached again, the scene and its state untouched), frames paced by the host's
// frame clock, and the host's touch events in its own terms.
//
// Threads: touch() is safe on any thread. Every other call belongs to the viewer's thread, one
// call at a time. The renderer is created by the first attach and is called only from the
// thread that made that attach: a later surface or frame call from another thread is refused.
// The view may be destroyed on any thread: on another than the renderer's, the renderer is handed
// to its own thread, which destroys it at its next view call or when it ends (the graphics
// engine shuts down only on the thread that started it).
// Misuse throws std::invalid_argument (a bad argument) or std::logic_error (a call the view's
// state does not allow), and changes nothing.
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "platform/texture.h"
#include "viewer/viewer.h"

namespace vz {

class EmbeddedView {
  public:
    // The host's touch actions, numbered as the usual mobile motion events number them.
    enum class TouchAction {
        Down = 0,
        Up = 1,
        Move = 2,
        Cancel = 3,
        PointerDown = 5,
        PointerUp = 6
    };
    // Pointer ids run from 0 to kMaxPointers - 1.
    static constexpr int kMaxPointers = 32;
    // The longest frame the clock hands the viewer: a stall (a debugger, a busy device) does not
    // make every motion jump to its end.
    static constexpr float kMaxFrameSeconds = 0.25f;

    explicit EmbeddedView(Viewer& viewer) : viewer_(viewer) {}
    EmbeddedView(const EmbeddedView&) = delete;
    EmbeddedView& operator=(const EmbeddedView&) = delete;
    ~EmbeddedView();

    // Draws on nativeWindow (the platform's window handle), or on a headless image of the size
    // when it is null; the display takes the surface's size. Without a renderer in the viewer,
    // the first attach creates one (falling back to one that draws nothing, with an error line);
    // a renderer that cannot take the surface leaves the view detached and throws.
    void attach(void* nativeWindow, int width, int height);
    void resize(int width, int height);
    // The swap chain goes; nothing else does. Without a surface it does nothing.
    void detach();
    bool attached() const { return attached_; }
    // Whether the renderer belongs to another thread than the caller's: destroying the view
    // here hands it to that thread.
    bool rendererElsewhere() const;

    // While paused, renderFrame does nothing; the time until resume does not count as a frame.
    void pause() { paused_ = true; }
    void resume();
    bool paused() const { return paused_; }

    // One frame at the host's frame time: the viewer steps by the time since the previous frame
    // (the display's frame interval for the first one, and after resume) and draws when a
    // surface is attached and something drawn changed (or it is the first frame after resume).
    // The first frame or step opens the base scene.
    void renderFrame(int64_t frameTimeNanos);
    // One frame of dt seconds, drawn when a surface is attached.
    void step(float dt);

    // A touch at x, y: pixels of the surface, origin at its top-left corner, y down.
    void touch(int pointerId, TouchAction action, float x, float y);
    // The last frame drawn (RGBA8, rows top to bottom).
    Pixels readPixels() const;

  private:
    void requireRenderThread() const;
    static void checkSize(int width, int height);
    float frameSeconds(int64_t frameTimeNanos);

    Viewer& viewer_;
    bool started_ = false;
    bool attached_ = false;
    void* window_ = nullptr;  // the attached surface's; null for a headless image
    bool paused_ = false;
    bool redraw_ = false;  // the first frame after resume is drawn whatever changed
    std::optional<int64_t> lastFrame_;
    std::atomic<int> surfaceHeight_{0};  // read by touch() on any thread; 0 without a surface
    std::optional<std::thread::id> renderThread_;
};

}  // namespace vz
