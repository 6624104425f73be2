#pragma once
// The host bridge of a Java host. Host classes are resolved through the class loader that loaded
// com.vz.viewer.NativeViewer, captured at load time: a thread the VM did not start (or the
// viewer's own, once attached) would otherwise see only the system classes.
#include <jni.h>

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

  private:
    struct HostClass {
        jclass cls;  // global reference
        std::vector<std::pair<std::string, jmethodID>> methods;
    };
    jmethodID staticMethod(JNIEnv* env, HostClass& host, std::string_view method);

    std::vector<HostClass> classes_;  // handle n is classes_[n - 1]
};

}  // namespace vzjni
