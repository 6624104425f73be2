#pragma once
// One viewer as a Java host drives it: the JNI bridge, the viewer as a view (surface, frame
// clock, touch), and log lines written to the device log (stderr off Android) instead of being
// kept; error lines also reach the host's listener as diagnostics.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "jni/JniHostBridge.h"
#include "viewer/embedded_view.h"
#include "viewer/viewer.h"

namespace vzjni {

class JniViewer {
  public:
    JniViewer() = default;
    JniViewer(const JniViewer&) = delete;
    JniViewer& operator=(const JniViewer&) = delete;
    ~JniViewer();

    JniHostBridge& bridge() { return bridge_; }
    vz::EmbeddedView& view() { return view_; }

    void setDataFolder(const std::filesystem::path& folder) { viewer_.setDataFolder(folder); }
    // Any thread.
    void send(std::string object, std::string operation, std::optional<std::string> text) {
        viewer_.send(std::move(object), std::move(operation), std::move(text));
    }
    // Reads length bytes of fd from offset on as a package known by name; false when they hold
    // no usable package (the problems are error lines). A bad range throws
    // std::invalid_argument.
    bool openPackage(int fd, int64_t offset, int64_t length, const std::string& name);

    // Attaches window (null: a headless image). An Android window (from ANativeWindow_fromSurface)
    // is owned from then on, also when the attach fails, and released once nothing draws on it.
    void attach(void* window, bool owned, int width, int height);
    void detach();

    // Marks the calling thread as the one inside a frame call until the next mark: only there do
    // diagnostics reach the listener (another thread's, the preferences writer's, would call the
    // host where it cannot safely re-enter the viewer).
    void enterFrameCall() { frameThread_ = std::this_thread::get_id(); }
    void leaveFrameCall() { frameThread_ = std::thread::id(); }

  private:
    void writeLog(vz::LogLevel level, std::string_view text);

    // A reference to an Android window; released when replaced or destroyed.
    class HeldWindow {
      public:
        HeldWindow() = default;
        HeldWindow(const HeldWindow&) = delete;
        HeldWindow& operator=(const HeldWindow&) = delete;
        ~HeldWindow() { hold(nullptr); }
        void hold(void* window);
        // Lets go of the window without releasing it.
        void forget() { window_ = nullptr; }

      private:
        void* window_ = nullptr;
    };

    JniHostBridge bridge_;  // outlives the viewer: closing the scenes may still send messages
    HeldWindow window_;     // outlives the viewer too, whose renderer may draw on it
    std::atomic<std::thread::id> frameThread_;
    vz::Viewer viewer_{
        &bridge_, [this](vz::LogLevel level, std::string_view text) { writeLog(level, text); }};
    vz::EmbeddedView view_{viewer_};
};

}  // namespace vzjni
