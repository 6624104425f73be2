#pragma once
// The host bridge of a Java host. Host classes are resolved through the class loader that loaded
// com.vz.viewer.NativeViewer, captured at load time: a thread the VM did not start (or the
// viewer's own, once attached) would otherwise see only the system classes.
#include <jni.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_bridge.h"

namespace vzjni {

class JniHostBridge : public vz::HostBridge {
  public:
    // From JNI_OnLoad: caches the class loader and the player class as global references.
    // False, with no exception pending, when the library's own classes cannot be found.
    static bool prepare(JNIEnv* env);

    JniHostBridge() = default;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;
    ~JniHostBridge() override;

    // className in Java's dotted form; 0 when the loader does not know it.
    ClassHandle findClass(std::string_view className) override;
    // Calls the static void method(String) of the class.
    void callStatic(ClassHandle cls, std::string_view method, std::string_view text) override;
    // Calls the void method(String) of the object in ViewerPlayer.currentActivity.
    void callActivity(std::string_view method, std::string_view text) override;

    // The host's com.vz.viewer.ViewerListener, or null for none; any thread. Each message to
    // the host also goes to its onMessage, after the plugin class's method.
    void setListener(JNIEnv* env, jobject listener);
    // An error line for the listener's onDiagnostic. What the listener throws is cleared and
    // written to stderr (the log would hand it back here).
    void diagnose(std::string_view text);

  private:
    struct HostClass {
        jclass cls;  // global reference
        std::vector<std::pair<std::string, jmethodID>> methods;
    };
    jmethodID staticMethod(JNIEnv* env, HostClass& host, std::string_view method);
    // The listener as a local reference of env's thread; null without one.
    jobject listener(JNIEnv* env);

    std::vector<HostClass> classes_;  // handle n is classes_[n - 1]
    std::mutex listenerMutex_;
    jobject listener_ = nullptr;  // global reference
};

}  // namespace vzjni
