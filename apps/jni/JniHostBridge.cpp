/*
 * Carries calls from the viewer out to Java through cached JNI references. prepare() fills the
 * file-level loader, class, method and field IDs once; the bridge methods then read them without a
 * lock, so it must have succeeded before they run. findClass hands out numeric handles, callStatic
 * turns a handle back into a class and repeats the text to the listener, and callActivity goes to
 * the current activity object instead. Java exceptions become vz::HostCallError in both call
 * paths, while diagnose catches failures itself. Only the listener reference is guarded by a
 * mutex.
 */
#include "jni/JniHostBridge.h"

#include <algorithm>

#include "jni/JniSupport.h"

namespace vzjni {

namespace {

constexpr const char* kStringMethod = "(Ljava/lang/String;)V";

// Resolved once at load time, on the Java thread that loads the library; kept for the process.
jobject classLoader = nullptr;
// Method and field IDs are not references: they need no release and stay valid while their class
// is loaded.
jmethodID loadClass = nullptr;
jclass playerClass = nullptr;
jfieldID currentActivity = nullptr;
jmethodID onMessage = nullptr;
jmethodID onDiagnostic = nullptr;

// Every failing lookup leaves an exception pending, which prepare() clears.
bool cacheClasses(JNIEnv* env) {
    // Each step returns at its first failure, since most JNI calls are not allowed while an
    // exception is pending.
    LocalRef<jclass> viewer(env, env->FindClass("com/vz/viewer/NativeViewer"));
    if (!viewer.get()) return false;
    LocalRef<jclass> player(env, env->FindClass("com/vz/viewer/ViewerPlayer"));
    if (!player.get()) return false;
    currentActivity = env->GetStaticFieldID(player.get(), "currentActivity", "Ljava/lang/Object;");
    if (!currentActivity) return false;
    LocalRef<jclass> listener(env, env->FindClass("com/vz/viewer/ViewerListener"));
    if (!listener.get()) return false;
    onMessage = env->GetMethodID(listener.get(), "onMessage", kStringMethod);
    if (!onMessage) return false;
    onDiagnostic = env->GetMethodID(listener.get(), "onDiagnostic", kStringMethod);
    if (!onDiagnostic) return false;
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    if (!classClass.get()) return false;
    jmethodID getLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!getLoader) return false;
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (!loaderClass.get()) return false;
    loadClass =
        env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loadClass) return false;
    LocalRef<jobject> loader(env, env->CallObjectMethod(viewer.get(), getLoader));
    if (env->ExceptionCheck()) return false;
    // Classes on the boot path have no loader of their own; the system loader sees the app's.
    jmethodID systemLoader = env->GetStaticMethodID(loaderClass.get(), "getSystemClassLoader",
                                                    "()Ljava/lang/ClassLoader;");
    if (!systemLoader) return false;
    LocalRef<jobject> fallback(
        env, loader.get() ? nullptr : env->CallStaticObjectMethod(loaderClass.get(), systemLoader));
    if (env->ExceptionCheck()) return false;
    jobject used = loader.get() ? loader.get() : fallback.get();
    if (!used) return false;
    // Local references end when JNI_OnLoad returns, so what later calls need is promoted to global
    // references.
    classLoader = env->NewGlobalRef(used);
    playerClass = static_cast<jclass>(env->NewGlobalRef(player.get()));
    return classLoader && playerClass;
}

}  // namespace

bool JniHostBridge::prepare(JNIEnv* env) {
    bool ready = cacheClasses(env);
    env->ExceptionClear();
    return ready;
}

JniHostBridge::~JniHostBridge() {
    // With nothing to release, no environment is asked for, so the thread is not attached just for
    // this.
    if (classes_.empty() && !listener_) return;
    try {
        JNIEnv* e = env();
        for (HostClass& host : classes_) e->DeleteGlobalRef(host.cls);
        if (listener_) e->DeleteGlobalRef(listener_);
    } catch (const vz::HostCallError&) {
        // A thread that cannot attach cannot release anything either; the VM is going away.
    }
}

vz::HostBridge::ClassHandle JniHostBridge::findClass(std::string_view className) {
    JNIEnv* e = env();
    LocalRef<jstring> name(e, newString(e, className));
    LocalRef<jobject> found(e, e->CallObjectMethod(classLoader, loadClass, name.get()));
    if (e->ExceptionCheck()) {
        // ClassNotFoundException, or a class whose initialisation failed: not usable either way.
        e->ExceptionClear();
        return 0;
    }
    // The handle is the new size: the first class found gets 1, the second 2, which leaves 0 free
    // for "not found". Looking up the same name twice adds a second entry with its own handle.
    classes_.push_back({static_cast<jclass>(e->NewGlobalRef(found.get())), {}});
    return classes_.size();
}

// Looks the name up in the class's own small cache first. A missing method throws before the
// insertion, so failures are not cached and the next call asks the VM again.
jmethodID JniHostBridge::staticMethod(JNIEnv* e, HostClass& host, std::string_view method) {
    auto cached = std::find_if(host.methods.begin(), host.methods.end(),
                               [&](const auto& m) { return m.first == method; });
    if (cached != host.methods.end()) return cached->second;
    std::string name(method);
    jmethodID id = e->GetStaticMethodID(host.cls, name.c_str(), kStringMethod);
    checkException(e, name);
    host.methods.emplace_back(std::move(name), id);
    return id;
}

// The static method runs first; if it throws, the listener does not get the message. Both receive
// the same Java string object.
void JniHostBridge::callStatic(ClassHandle cls, std::string_view method, std::string_view text) {
    if (cls == 0 || cls > classes_.size()) throw vz::HostCallError("invalid host class handle");
    HostClass& host = classes_[cls - 1];
    JNIEnv* e = env();
    jmethodID id = staticMethod(e, host, method);
    LocalRef<jstring> argument(e, newString(e, text));
    e->CallStaticVoidMethod(host.cls, id, argument.get());
    checkException(e, method);
    LocalRef<jobject> to(e, listener(e));
    if (!to.get()) return;
    e->CallVoidMethod(to.get(), onMessage, argument.get());
    checkException(e, "ViewerListener.onMessage");
}

void JniHostBridge::callActivity(std::string_view method, std::string_view text) {
    JNIEnv* e = env();
    // Read afresh on each call, so a changed activity is picked up at once.
    LocalRef<jobject> activity(e, e->GetStaticObjectField(playerClass, currentActivity));
    if (!activity.get()) throw vz::HostCallError("ViewerPlayer.currentActivity is not set");
    LocalRef<jclass> cls(e, e->GetObjectClass(activity.get()));
    std::string name(method);
    // The lookup uses the object's runtime class, which may differ from one activity to the next,
    // so this ID is not cached.
    jmethodID id = e->GetMethodID(cls.get(), name.c_str(), kStringMethod);
    checkException(e, name);
    LocalRef<jstring> argument(e, newString(e, text));
    e->CallVoidMethod(activity.get(), id, argument.get());
    checkException(e, name);
}

void JniHostBridge::setListener(JNIEnv* e, jobject to) {
    // The new reference is made before the old one is deleted, so passing the current listener
    // again works.
    jobject global = to ? e->NewGlobalRef(to) : nullptr;
    std::lock_guard lock(listenerMutex_);
    if (listener_) e->DeleteGlobalRef(listener_);
    listener_ = global;
}

jobject JniHostBridge::listener(JNIEnv* e) {
    std::lock_guard lock(listenerMutex_);
    // A local reference keeps the object alive after the lock is gone, even if setListener
    // replaces the global one meanwhile. Java code therefore runs outside the lock and may itself
    // call setListener.
    return listener_ ? e->NewLocalRef(listener_) : nullptr;
}

void JniHostBridge::diagnose(std::string_view text) {
    try {
        JNIEnv* e = env();
        LocalRef<jobject> to(e, listener(e));
        if (!to.get()) return;
        LocalRef<jstring> argument(e, newString(e, text));
        e->CallVoidMethod(to.get(), onDiagnostic, argument.get());
        checkException(e, "ViewerListener.onDiagnostic");
    } catch (const std::exception& failed) {
        // Goes straight to the device log: reporting through the viewer's log could lead back into
        // this method.
        writeDeviceLog(true, failed.what());
    }
}

}  // namespace vzjni
