#include "vzviewer/window/WindowInput.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vzviewer {

WindowInput::WindowInput(SessionRunner& runner, int width, int height)
    : runner_(runner), width_(width), height_(height) {
    runner_.viewer().engine().display().setResolution(width, height, false);
}

WindowAction WindowInput::handle(const XEvent& event) {
    switch (event.type) {
        case ButtonPress:
            button(event.xbutton, true);
            break;
        case ButtonRelease:
            button(event.xbutton, false);
            break;
        case MotionNotify:
            motion(toScreen(event.xmotion.x, event.xmotion.y));
            break;
        case KeyPress:
            return key(event.xkey);
        case ConfigureNotify:
            resize(event.xconfigure);
            break;
        default:
            break;
    }
    return WindowAction::Pass;
}

// The primary button drags for the scene, the middle and right ones pan; the wheel comes as
// presses of buttons 4 (away) and 5 (toward).
void WindowInput::button(const XButtonEvent& event, bool down) {
    vz::Vec2 at = toScreen(event.x, event.y);
    if (event.button == Button1) return runner_.pointerTo(at, down);
    if (event.button == Button2 || event.button == Button3) {
        if (down && panButton_ == 0) {
            panButton_ = event.button;
            panFrom_ = at;
        } else if (!down && event.button == panButton_) {
            motion(at);
            panButton_ = 0;
        }
        return;
    }
    if (!down) return;
    if (event.button == Button4) runner_.scrollBy(kScrollPerNotch);
    if (event.button == Button5) runner_.scrollBy(-kScrollPerNotch);
}

// Key names are the X key names in lower case: "p", "space", "left". The window keeps its own.
WindowAction WindowInput::key(XKeyEvent event) {
    if (typeIntoField(event)) return WindowAction::Pass;
    const char* name = XKeysymToString(XLookupKeysym(&event, 0));
    if (!name) return WindowAction::Pass;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "escape" || lower == "q") return WindowAction::Quit;
    if (lower == "h" || lower == "f1") return WindowAction::Help;
    if (lower == "f12") return WindowAction::Screenshot;
    if (lower == "r") return WindowAction::Reload;
    if (lower == "home" || lower == "0") return WindowAction::ResetView;
    runner_.pressKey(lower);
    return WindowAction::Pass;
}

// The pointer stays the scene's while a pan drags it: hovering goes on as usual.
void WindowInput::motion(vz::Vec2 at) {
    if (panButton_ != 0 && at != panFrom_) {
        runner_.panBy(at - panFrom_);
        panFrom_ = at;
    }
    runner_.pointerTo(at);
}

// Escape still leaves. X gives Latin-1 for the other characters: ASCII only is typed.
bool WindowInput::typeIntoField(XKeyEvent& event) {
    if (!runner_.typingIntoField()) return false;
    char text[8];
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &sym, nullptr);
    if (sym == XK_Escape) return false;
    if (sym == XK_BackSpace) {
        runner_.pressKey("backspace");
    } else if (sym == XK_Return || sym == XK_KP_Enter) {
        runner_.pressKey("return");
    } else if (length == 1 && text[0] >= 0x20 && text[0] < 0x7f) {
        runner_.typeText(std::string_view(text, 1));
    }
    return true;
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
