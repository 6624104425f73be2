/*
 * Supplies the JNI basics the adapter builds on: finding the calling thread's environment,
 * converting strings and turning Java exceptions into C++ ones. setVm must run before env(), which
 * uses the stored VM to look up or attach the thread. A thread-local record undoes such an
 * attachment at thread end. String conversion goes through UTF-16 in both directions.
 */
#include "jni/JniSupport.h"

#include <cstdint>
#include <cstdio>

#include "jni/Utf16.h"
#include "platform/host_bridge.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace vzjni {

namespace {

JavaVM* processVm = nullptr;

// Detaches the thread at its end if this adapter attached it.
struct Attachment {
    // Stays false for threads the VM already knew; detaching those would pull the environment from
    // under their Java frames.
    bool attached = false;
    ~Attachment() {
        if (attached) processVm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

// Runs Java's toString on the exception, which can itself throw; that second exception is cleared
// and a fixed text returned. The caller must have cleared the first one, as these calls are not
// allowed while it is pending.
std::string describe(JNIEnv* env, jthrowable thrown) {
    LocalRef<jclass> cls(env, env->GetObjectClass(thrown));
    jmethodID toString = env->GetMethodID(cls.get(), "toString", "()Ljava/lang/String;");
    if (toString) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
        if (!env->ExceptionCheck()) return toUtf8(env, text.get());
    }
    env->ExceptionClear();
    return "a Java exception";
}

}  // namespace

void setVm(JavaVM* vm) {
    processVm = vm;
}

JNIEnv* env() {
    JNIEnv* env = nullptr;
    jint state = processVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED ||
        processVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        throw vz::HostCallError("cannot attach the thread to the Java VM");
    attachment.attached = true;
    return env;
}

jstring newString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = toUtf16(utf8);
    // jsize is a signed 32-bit count, so a longer text would not survive the cast below.
    if (units.size() > INT32_MAX) throw vz::HostCallError("text too long for a Java string");
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    checkException(env, "NewString");
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The region call copies into this buffer, so no string memory is pinned or has to be
    // released.
    std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                         reinterpret_cast<jchar*>(units.data()));
    return toUtf8(units);
}

void writeDeviceLog(bool error, std::string_view text) {
#ifdef __ANDROID__
    // The copy supplies the terminating NUL that a string_view does not promise.
    __android_log_write(error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "vzviewer",
                        std::string(text).c_str());
#else
    // One write per line, so that lines of other threads do not cut into it.
    std::string line = (error ? "vzviewer error: " : "vzviewer: ") + std::string(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
#endif
}

void checkException(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return;
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // Cleared before describe(), which calls back into Java; the local reference keeps the
    // throwable usable.
    env->ExceptionClear();
    throw vz::HostCallError(std::string(what) + " threw " + describe(env, thrown.get()));
}

}  // namespace vzjni
