#include "jni/JniViewer.h"

#include <cstdio>

#include "platform/scene_manager.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace vzjni {

void JniViewer::step(float dt) {
    if (!started_) {
        started_ = true;
        viewer_.engine().sceneManager().openScene(0);
    }
    viewer_.step(dt);
}

void JniViewer::writeLog(vz::LogLevel level, std::string_view text) {
    bool error = level == vz::LogLevel::Error;
#ifdef __ANDROID__
    __android_log_write(error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "vzviewer",
                        std::string(text).c_str());
#else
    // One write per line, so that lines of other threads do not cut into it.
    std::string line = (error ? "vzviewer error: " : "vzviewer: ") + std::string(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
#endif
}

}  // namespace vzjni
