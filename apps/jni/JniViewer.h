#pragma once
// One viewer as a Java host drives it: the JNI bridge, the viewer, and log lines written to the
// device log (stderr off Android) instead of being kept.
#include <filesystem>
#include <optional>
#include <string>

#include "jni/JniHostBridge.h"
#include "viewer/viewer.h"

namespace vzjni {

class JniViewer {
  public:
    JniViewer() = default;
    JniViewer(const JniViewer&) = delete;
    JniViewer& operator=(const JniViewer&) = delete;

    void setDataFolder(const std::filesystem::path& folder) { viewer_.setDataFolder(folder); }
    // Any thread.
    void send(std::string object, std::string operation, std::optional<std::string> text) {
        viewer_.send(std::move(object), std::move(operation), std::move(text));
    }
    // The first step opens the base scene, after the host has had its chance to set the data
    // folder, and before the commands sent so far run, so that they find its loader.
    void step(float dt);

  private:
    static void writeLog(vz::LogLevel level, std::string_view text);

    JniHostBridge bridge_;  // outlives the viewer: closing the scenes may still send messages
    vz::Viewer viewer_{&bridge_, &JniViewer::writeLog};
    bool started_ = false;
};

}  // namespace vzjni
