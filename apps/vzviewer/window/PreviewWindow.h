#pragma once
// A desktop window on the X display for the viewer to draw into.
#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace vzviewer {

class PreviewWindow {
  public:
    // Opens the window, or gives null and why when no X display opens.
    static std::unique_ptr<PreviewWindow> open(int width, int height, std::string& why);
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;
    ~PreviewWindow();

    // The X11 window id, as the renderer takes a native window.
    void* nativeWindow() const;
    // The display connection's descriptor, readable when events arrive.
    int connection() const { return ConnectionNumber(display_); }
    void setTitle(const std::string& title);
    // Clears the window and writes text in its middle: what it shows while the renderer draws
    // nothing (no camera), instead of the last frame drawn.
    void showNote(const std::string& text);
    // Whether event asks for the window's contents again (uncovered, mapped).
    static bool isExpose(const XEvent& event) { return event.type == Expose; }
    // The next event already received, without waiting; false when there is none.
    bool nextEvent(XEvent& event);
    // Whether event asks the window to close (the window manager's close button).
    bool isCloseRequest(const XEvent& event) const;

  private:
    PreviewWindow(::Display* display, Window window, Atom deleteWindow)
        : display_(display), window_(window), deleteWindow_(deleteWindow) {}

    ::Display* display_;
    Window window_;
    Atom deleteWindow_;
};

}  // namespace vzviewer
