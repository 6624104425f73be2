#include "vzviewer/window/WindowInput.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vzviewer {

WindowInput::WindowInput(SessionRunner& runner, int width, int height)
    : runner_(runner), width_(width), height_(height) {
    runner_.viewer().engine().display().setResolution(width, height, false);
}

void WindowInput::handle(const XEvent& event) {
    switch (event.type) {
        case ButtonPress:
            return button(event.xbutton, true);
        case ButtonRelease:
            return button(event.xbutton, false);
        case MotionNotify:
            return runner_.pointerTo(toScreen(event.xmotion.x, event.xmotion.y));
        case KeyPress:
            return key(event.xkey);
        case ConfigureNotify:
            return resize(event.xconfigure);
        default:
            return;
    }
}

// The primary button drags; the wheel comes as presses of buttons 4 (away) and 5 (toward).
void WindowInput::button(const XButtonEvent& event, bool down) {
    vz::Vec2 at = toScreen(event.x, event.y);
    if (event.button == Button1) return runner_.pointerTo(at, down);
    if (!down) return;
    if (event.button == Button4) runner_.scrollBy(kScrollPerNotch);
    if (event.button == Button5) runner_.scrollBy(-kScrollPerNotch);
}

// Key names are the X key names in lower case: "p", "escape", "space", "left".
void WindowInput::key(XKeyEvent event) {
    const char* name = XKeysymToString(XLookupKeysym(&event, 0));
    if (!name) return;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    runner_.pressKey(lower);
}

void WindowInput::resize(const XConfigureEvent& event) {
    if (event.width == width_ && event.height == height_) return;
    width_ = event.width;
    height_ = event.height;
    runner_.viewer().engine().display().setResolution(width_, height_, false);
}

vz::Vec2 WindowInput::toScreen(int x, int y) const {
    return {float(x), float(height_ - y)};
}

}  // namespace vzviewer
