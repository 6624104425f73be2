/*
 * Ties a viewer to a surface the host owns and to the one thread that may draw on it. attach()
 * records the calling thread as the renderer's; from then on resize, detach, step, readPixels and
 * unpaused frames are checked against it before they reach the renderer. touch() skips that check
 * and shares just the atomic surface height with them. A frame runs from renderFrame through
 * frameSeconds, which turns host times into a bounded step, to step and on to the viewer.
 * Detaching keeps the renderer, so a later attach points it at the new surface.
 */
#include "viewer/embedded_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/input.h"
#include "platform/scene_manager.h"
#include "viewer/render_threads.h"

namespace vz {

namespace {

// An action number without an enumerator, such as 4, falls out of the switch and comes back empty,
// which touch() turns into an exception.
std::optional<TouchPhase> phaseOf(EmbeddedView::TouchAction action) {
    using A = EmbeddedView::TouchAction;
    switch (action) {
        case A::Down:
        case A::PointerDown:
            return TouchPhase::Began;
        case A::Move:
            return TouchPhase::Moved;
        case A::Up:
        case A::PointerUp:
            return TouchPhase::Ended;
        case A::Cancel:
            return TouchPhase::Cancelled;
    }
    return std::nullopt;
}

}  // namespace

// Runs first in attach and resize, before the thread check, so a bad size is refused before any
// state is read or changed.
void EmbeddedView::checkSize(int width, int height) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("surface size " + std::to_string(width) + " x " +
                                    std::to_string(height) + ": both sides must be at least 1");
}

bool EmbeddedView::rendererElsewhere() const {
    // False before the first attach and once the viewer holds no renderer; the destructor then has
    // nothing to hand over.
    return renderThread_ && *renderThread_ != std::this_thread::get_id() && viewer_.renderer();
}

EmbeddedView::~EmbeddedView() {
    if (!rendererElsewhere()) return;
    // The viewer lets go of the renderer first, then ownership moves to the recorded thread's
    // queue, or to the kept list if that thread is no longer enlisted.
    if (!RenderThreads::release(viewer_.releaseRenderer(), *renderThread_))
        viewer_.engine().log().error(
            "renderer: its thread has ended, so it cannot be shut down; it is kept until the "
            "process ends");
}

void EmbeddedView::requireRenderThread() const {
    if (renderThread_ && *renderThread_ != std::this_thread::get_id())
        throw std::logic_error(
            "the renderer belongs to the thread that attached the first surface");
    // Reached on the renderer's thread, or before one is recorded. This is where a view call
    // destroys the renderers that views destroyed elsewhere left for this thread.
    RenderThreads::drain();
}

void EmbeddedView::attach(void* nativeWindow, int width, int height) {
    checkSize(width, height);
    requireRenderThread();
    if (attached_) throw std::logic_error("a surface is already attached; detach it first");
    const RenderTarget target{nativeWindow, width, height, &viewer_.engine().log()};
    // A renderer from an earlier attach is pointed at the new surface; one is created just when
    // the viewer has none. Both failure paths throw before any field of the view changes, so
    // attached_ stays false.
    if (Renderer* renderer = viewer_.renderer()) {
        std::string why;
        if (!renderer->setTarget(target, why)) {
            viewer_.engine().log().error("renderer: " + why);
            throw std::logic_error("the renderer cannot draw on the surface: " + why);
        }
    } else {
        viewer_.setRenderer(Renderer::create(target));
    }
    // Recorded once a renderer is in place. Enlisting lets release() accept renderers for this
    // thread until it ends.
    renderThread_ = std::this_thread::get_id();
    RenderThreads::enlist();
    viewer_.engine().display().setResolution(width, height, true);
    window_ = nativeWindow;
    surfaceHeight_ = height;
    attached_ = true;
}

void EmbeddedView::resize(int width, int height) {
    checkSize(width, height);
    requireRenderThread();
    if (!attached_) throw std::logic_error("no surface attached");
    // The same surface: a window keeps its swap chain, an image takes the new size.
    std::string why;
    // A refused size ends the attachment: with the height at 0 touch() refuses as well, and the
    // host has to attach again before it can resize or read pixels.
    if (!viewer_.renderer()->setTarget({window_, width, height, &viewer_.engine().log()}, why)) {
        attached_ = false;
        surfaceHeight_ = 0;
        viewer_.engine().log().error("renderer: " + why);
        throw std::logic_error("the renderer lost the surface: " + why);
    }
    viewer_.engine().display().setResolution(width, height, true);
    surfaceHeight_ = height;
}

void EmbeddedView::detach() {
    requireRenderThread();
    if (!attached_) return;
    // The renderer stays with the viewer and renderThread_ stays set, so the next attach must come
    // from the same thread.
    viewer_.renderer()->detach();
    attached_ = false;
    surfaceHeight_ = 0;
}

void EmbeddedView::resume() {
    paused_ = false;
    redraw_ = true;
    lastFrame_.reset();
}

float EmbeddedView::frameSeconds(int64_t frameTimeNanos) {
    const std::optional<int64_t> last = lastFrame_;
    lastFrame_ = frameTimeNanos;
    // There is no earlier time to subtract. A target rate of 30 gives 1/30 s; a rate of 0 or below
    // falls back to 60, about 0.0167 s.
    if (!last) {
        const int rate = viewer_.engine().display().targetFrameRate;
        return 1.0f / float(rate > 0 ? rate : 60);
    }
    // A clock that stands still or goes back gives an empty frame, not a negative one.
    const double seconds = double(frameTimeNanos - *last) * 1e-9;
    // Times 16,000,000 ns apart give 0.016 s, 2 s apart give 0.25, and a step backwards gives 0.
    // lastFrame_ already holds the new time, so the part cut off is not made up later.
    return float(std::clamp(seconds, 0.0, double(kMaxFrameSeconds)));
}

void EmbeddedView::renderFrame(int64_t frameTimeNanos) {
    if (paused_) return;
    requireRenderThread();
    // The exchange clears the request even without a renderer, so it lasts for one frame. It comes
    // after the thread check: a refused call leaves both the request and lastFrame_ as they were.
    if (std::exchange(redraw_, false) && viewer_.renderer()) viewer_.renderer()->drawNextFrame();
    step(frameSeconds(frameTimeNanos));
}

void EmbeddedView::step(float dt) {
    requireRenderThread();
    // The flag is set before the scene opens, so scene 0 is asked for once per view even if
    // opening it throws.
    if (!started_) {
        started_ = true;
        viewer_.engine().sceneManager().openScene(0);
    }
    viewer_.step(dt);
}

void EmbeddedView::touch(int pointerId, TouchAction action, float x, float y) {
    if (pointerId < 0 || pointerId >= kMaxPointers)
        throw std::invalid_argument("pointer id " + std::to_string(pointerId) +
                                    " out of range 0.." + std::to_string(kMaxPointers - 1));
    const std::optional<TouchPhase> phase = phaseOf(action);
    if (!phase) throw std::invalid_argument("unknown touch action " + std::to_string(int(action)));
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument("touch position is not a number");
    // Read once, since the renderer's thread may detach or resize between the test for 0 and the
    // flip below. With a height of 600, y = 0 becomes 600 and y = 600 becomes 0.
    const int height = surfaceHeight_;
    if (height == 0) throw std::logic_error("no surface attached");
    // The platform's screen has its origin at the bottom-left corner, y up.
    viewer_.engine().input().touch(pointerId, *phase, {x, float(height) - y});
}

Pixels EmbeddedView::readPixels() const {
    requireRenderThread();
    if (!attached_) throw std::logic_error("no surface attached");
    Pixels pixels = viewer_.renderer()->readPixels();
    // A failed read comes back as text in the result; callers of this method get it as an
    // exception instead.
    if (!pixels.error.empty()) throw std::logic_error(pixels.error);
    return pixels;
}

}  // namespace vz
