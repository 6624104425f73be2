#include "render/filament/DisplayProbe.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <memory>

namespace vz {

namespace {

// X errors during the probe are answers, not reasons to end the process.
int xErrors = 0;
int countError(::Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Video memory in megabytes where the driver tells it (Mesa does); 0 otherwise.
int videoMemoryMB() {
    using Query = Bool (*)(int, unsigned int*);
    auto query = reinterpret_cast<Query>(glXGetProcAddressARB(
        reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
    unsigned int mb = 0;
    constexpr int kVideoMemory = 0x8187;  // GLX_RENDERER_VIDEO_MEMORY_MESA
    return query && query(kVideoMemory, &mb) ? int(mb) : 0;
}

GraphicsDevice readDevice() {
    GraphicsDevice device;
    device.name = glText(GL_RENDERER);
    device.version = "OpenGL " + glText(GL_VERSION);
    device.memoryMB = videoMemoryMB();
    device.multiThreaded = true;  // the engine renders on its own driver thread
    GLint drawBuffers = 1;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
    device.renderTargets = drawBuffers;
    return device;
}

// A throwaway 1 x 1 pbuffer context, current while the device is read.
DisplayProbe::Result probeContext(::Display* display) {
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (!configs || count == 0) return {"the X display offers no GLX pbuffer configuration", {}};
    const GLXFBConfig config = configs[0];
    XFree(configs);
    const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, 0};
    const GLXPbuffer surface = glXCreatePbuffer(display, config, size);
    GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    DisplayProbe::Result result;
    if (surface && context && glXMakeContextCurrent(display, surface, surface, context)) {
        result.device = readDevice();
        glXMakeContextCurrent(display, 0, 0, nullptr);
    } else {
        result.error = "no GL context could be made on the X display";
    }
    if (context) glXDestroyContext(display, context);
    if (surface) glXDestroyPbuffer(display, surface);
    XSync(display, False);
    return result;
}

// An X server resets when its last client leaves and refuses connections meanwhile, so a
// renderer made just after another one went could find no display, or the engine could fail to
// connect and end the process: the first working connection stays open for the process's life.
void keepServerUp(std::unique_ptr<::Display, int (*)(::Display*)>& display) {
    static ::Display* anchor = nullptr;
    if (!anchor) anchor = display.release();
}

}  // namespace

DisplayProbe::Result DisplayProbe::run() {
    std::unique_ptr<::Display, int (*)(::Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return {"no X display (DISPLAY unset or unreachable)", {}};
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display.get(), &errorBase, &eventBase))
        return {"the X display has no GLX extension", {}};
    xErrors = 0;
    auto previous = XSetErrorHandler(countError);
    Result result = probeContext(display.get());
    XSetErrorHandler(previous);
    if (result.error.empty() && xErrors > 0) result.error = "the X display refused a GL context";
    if (result.error.empty()) keepServerUp(display);
    return result;
}

}  // namespace vz
