/*
 * Ties the viewer's drawing surface to the ownership of its native window, loads packages from a
 * descriptor range and routes log lines. A window is released only after the view has let go of
 * it, which fixes the order of steps in attach and detach.
 */
#include "jni/JniViewer.h"

#include <stdexcept>

#include "jni/JniSupport.h"
#include "platform/loader/gltf_blob.h"
#include "platform/scene_manager.h"

#ifdef __ANDROID__
#include <android/native_window.h>
#endif

namespace vzjni {

// Takes over a reference the caller already holds, without acquiring another, and releases the one
// held before.
void JniViewer::HeldWindow::hold(void* window) {
#ifdef __ANDROID__
    if (window_) ANativeWindow_release(static_cast<ANativeWindow*>(window_));
#endif
    window_ = window;
}

JniViewer::~JniViewer() {
    // A renderer handed to its own thread may still draw on the window: it keeps its reference.
    if (view_.rendererElsewhere()) window_.forget();
}

void JniViewer::attach(void* window, bool owned, int width, int height) {
    if (!owned) return view_.attach(window, width, height);
    try {
        view_.attach(window, width, height);
    } catch (...) {
        // The temporary's destructor releases the refused window, while window_ keeps the one it
        // held before.
        HeldWindow refused;
        refused.hold(window);
        throw;
    }
    // Comes after the view has accepted the new window, since this releases the previous one.
    window_.hold(window);
}

void JniViewer::detach() {
    view_.detach();
    window_.hold(nullptr);
}

bool JniViewer::openPackage(int fd, int64_t offset, int64_t length, const std::string& name) {
    // The checks come before the unsigned casts below, where an offset of -1 would turn into
    // 18446744073709551615.
    if (fd < 0) throw std::invalid_argument("file descriptor " + std::to_string(fd));
    if (offset < 0 || length < 0)
        throw std::invalid_argument("offset " + std::to_string(offset) + " and length " +
                                    std::to_string(length) + ": neither may be negative");
    if (name.empty()) throw std::invalid_argument("the package needs a name");
    std::string error;
    auto file = vz::gltf::Blob::readRange(fd, uint64_t(offset), uint64_t(length), error);
    if (!file) throw std::invalid_argument(error);
    return viewer_.engine().sceneManager().loadPackage(name, std::move(file)) != nullptr;
}

void JniViewer::writeLog(vz::LogLevel level, std::string_view text) {
    const bool error = level == vz::LogLevel::Error;
    writeDeviceLog(error, text);
    // The comparison fails for other threads and outside frame calls; such error lines reach the
    // device log only.
    if (error && frameThread_.load() == std::this_thread::get_id()) bridge_.diagnose(text);
}

}  // namespace vzjni
