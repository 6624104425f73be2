#pragma once
// Turns the preview window's pointer, wheel, key and resize events into the session's input, as
// its mouse, scroll and key lines feed it, and the window's size into the display resolution.
// A right or middle drag pans the window's own view (as pan lines do), which the scene never
// sees: its orbit controllers set the camera every frame and would undo a moved camera.
#include "platform/math.h"
#include "vzviewer/session_runner.h"
#include "vzviewer/window/WindowAction.h"

// X11's macros clash with names in the headers above: it comes last.
#include <X11/Xlib.h>

namespace vzviewer {

class WindowInput {
  public:
    // Wheel travel one notch feeds.
    static constexpr float kScrollPerNotch = 0.1f;

    WindowInput(SessionRunner& runner, int width, int height);

    // Events of other kinds are ignored.
    WindowAction handle(const XEvent& event);

  private:
    void button(const XButtonEvent& event, bool down);
    void motion(vz::Vec2 at);
    WindowAction key(XKeyEvent event);
    // While an interface text field has the focus, keys type into it; false: not for it.
    bool typeIntoField(XKeyEvent& event);
    void resize(const XConfigureEvent& event);
    // X counts from the top-left corner, y down; input from the bottom-left, y up.
    vz::Vec2 toScreen(int x, int y) const;

    SessionRunner& runner_;
    int width_;
    int height_;
    unsigned int panButton_ = 0;  // the button of the pan drag under way, 0 for none
    vz::Vec2 panFrom_{};
};

}  // namespace vzviewer
