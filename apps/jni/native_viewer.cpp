// The native methods of com.vz.viewer.NativeViewer, registered at load time. No C++ exception
// leaves them: a failure reaches Java as an exception.
#include <jni.h>

#include <exception>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "jni/JniHostBridge.h"
#include "jni/JniSupport.h"
#include "jni/JniViewer.h"

namespace vzjni {

namespace {

// Java exceptions carry the text as UTF-16, so no byte of it can upset the VM.
void throwJava(JNIEnv* env, const char* className, std::string_view message) {
    if (env->ExceptionCheck()) return;  // the Java exception already on its way wins
    LocalRef<jclass> cls(env, env->FindClass(className));
    if (!cls.get()) return;
    jmethodID init = env->GetMethodID(cls.get(), "<init>", "(Ljava/lang/String;)V");
    if (!init) return;
    try {
        LocalRef<jstring> text(env, newString(env, message));
        LocalRef<jthrowable> thrown(
            env, static_cast<jthrowable>(env->NewObject(cls.get(), init, text.get())));
        if (thrown.get()) env->Throw(thrown.get());
    } catch (const std::exception&) {
        // Out of memory for the message: that exception is pending instead.
    }
}

// A Java argument the method cannot do without.
class NullArgument : public std::exception {
  public:
    explicit NullArgument(const char* name) : name_(name) {}
    const char* what() const noexcept override { return name_; }

  private:
    const char* name_;
};

template <typename F>
void guarded(JNIEnv* env, F&& fn) {
    try {
        fn();
    } catch (const NullArgument& e) {
        throwJava(env, "java/lang/NullPointerException", e.what());
    } catch (const std::exception& e) {
        throwJava(env, "java/lang/IllegalStateException", e.what());
    } catch (...) {
        throwJava(env, "java/lang/IllegalStateException", "native viewer failure");
    }
}

JniViewer& viewerOf(jlong handle) {
    if (handle == 0) throw std::logic_error("the viewer is destroyed");
    return *reinterpret_cast<JniViewer*>(handle);
}

std::string required(JNIEnv* env, jstring text, const char* name) {
    if (!text) throw NullArgument(name);
    return toUtf8(env, text);
}

jlong create(JNIEnv* env, jclass) {
    jlong handle = 0;
    guarded(env, [&] { handle = reinterpret_cast<jlong>(new JniViewer()); });
    return handle;
}

void destroy(JNIEnv* env, jclass, jlong handle) {
    guarded(env, [&] { delete &viewerOf(handle); });
}

void setDataFolder(JNIEnv* env, jclass, jlong handle, jstring folder) {
    guarded(env, [&] { viewerOf(handle).setDataFolder(required(env, folder, "folder")); });
}

void send(JNIEnv* env, jclass, jlong handle, jstring object, jstring operation, jstring text) {
    guarded(env, [&] {
        JniViewer& viewer = viewerOf(handle);
        std::optional<std::string> argument;
        if (text) argument = toUtf8(env, text);
        viewer.send(required(env, object, "object"), required(env, operation, "operation"),
                    std::move(argument));
    });
}

void step(JNIEnv* env, jclass, jlong handle, jfloat dt) {
    guarded(env, [&] { viewerOf(handle).step(dt); });
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("nativeCreate"), const_cast<char*>("()J"), reinterpret_cast<void*>(&create)},
    {const_cast<char*>("nativeDestroy"), const_cast<char*>("(J)V"),
     reinterpret_cast<void*>(&destroy)},
    {const_cast<char*>("nativeSetDataFolder"), const_cast<char*>("(JLjava/lang/String;)V"),
     reinterpret_cast<void*>(&setDataFolder)},
    {const_cast<char*>("nativeSend"),
     const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&send)},
    {const_cast<char*>("nativeStep"), const_cast<char*>("(JF)V"), reinterpret_cast<void*>(&step)},
};

bool registerMethods(JNIEnv* env) {
    LocalRef<jclass> cls(env, env->FindClass("com/vz/viewer/NativeViewer"));
    bool registered =
        cls.get() && env->RegisterNatives(cls.get(), kMethods, std::size(kMethods)) == JNI_OK;
    env->ExceptionClear();
    return registered;
}

}  // namespace

}  // namespace vzjni

// Runs inside System.loadLibrary on the Java thread that loads NativeViewer, where the app's
// classes are visible.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    vzjni::setVm(vm);
    if (!vzjni::JniHostBridge::prepare(env) || !vzjni::registerMethods(env)) return JNI_ERR;
    return JNI_VERSION_1_6;
}
