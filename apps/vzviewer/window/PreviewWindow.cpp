/*
 * Owns one Xlib connection and the one window on it, from open() to the destructor. The owner
 * polls the connection, pulls events with nextEvent() and hands the window's id to a renderer.
 * Xlib buffers requests, so the title and the note are flushed at once rather than left until a
 * later call.
 */
#include "vzviewer/window/PreviewWindow.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>

namespace vzviewer {

namespace {

// StructureNotifyMask brings both the resizes and the DestroyNotify that isCloseRequest() looks
// for.
constexpr long kEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                         StructureNotifyMask | ExposureMask;

}  // namespace

std::unique_ptr<PreviewWindow> PreviewWindow::open(int width, int height, std::string& why) {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = "no X display (DISPLAY unset or unreachable)";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                        unsigned(height), 0, BlackPixel(display, screen),
                                        BlackPixel(display, screen));
    XStoreName(display, window, "vzviewer");
    XSelectInput(display, window, kEvents);
    // Registering this protocol makes the close button arrive as a ClientMessage instead of the
    // window manager ending the connection.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapWindow(display, window);
    // The renderer opens its own connection: the window must exist on the server first.
    XSync(display, False);
    return std::unique_ptr<PreviewWindow>(new PreviewWindow(display, window, deleteWindow));
}

PreviewWindow::~PreviewWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void* PreviewWindow::nativeWindow() const {
    // The id is a number carried in a pointer's type, never an address to read through.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
}

void PreviewWindow::setTitle(const std::string& title) {
    XStoreName(display_, window_, title.c_str());
    XFlush(display_);
}

void PreviewWindow::showNote(const std::string& text) {
    XWindowAttributes size;
    XGetWindowAttributes(display_, window_, &size);
    XClearWindow(display_, window_);
    GC gc = XCreateGC(display_, window_, 0, nullptr);
    XSetForeground(display_, gc, WhitePixel(display_, DefaultScreen(display_)));
    // The core font's glyphs are about 6 pixels wide: centred closely enough.
    const int x = std::max(8, size.width / 2 - int(text.size()) * 3);
    // At width 1280 a text of 50 characters starts at 640 - 150 = 490; a text too wide to centre
    // starts at 8. The y given is the baseline.
    XDrawString(display_, window_, gc, x, size.height / 2, text.c_str(), int(text.size()));
    XFreeGC(display_, gc);
    XFlush(display_);
}

bool PreviewWindow::nextEvent(XEvent& event) {
    // XNextEvent blocks on an empty queue, which would stall the frames.
    if (XPending(display_) == 0) return false;
    XNextEvent(display_, &event);
    return true;
}

bool PreviewWindow::isCloseRequest(const XEvent& event) const {
    if (event.type == DestroyNotify) return event.xdestroywindow.window == window_;
    return event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow_;
}

}  // namespace vzviewer
