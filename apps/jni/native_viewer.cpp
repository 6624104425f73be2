// The native methods of com.vz.viewer.NativeViewer, registered at load time. No C++ exception
// leaves them: a failure reaches Java as an exception.
#include <jni.h>

#include <climits>
#include <exception>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "jni/JniHostBridge.h"
#include "jni/JniSupport.h"
#include "jni/JniViewer.h"

#ifdef __ANDROID__
#include <android/native_window_jni.h>
#endif

namespace vzjni {

namespace {

// Java exceptions carry the text as UTF-16, so no byte of it can upset the VM.
void throwJava(JNIEnv* env, const char* className, std::string_view message) {
    if (env->ExceptionCheck()) return;  // the Java exception already on its way wins
    // If the class or its constructor is not found, the lookup's own exception stays pending and
    // is what Java sees.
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
    // Keeps the pointer, not a copy, so the name must outlive the exception; the callers here pass
    // string literals.
    explicit NullArgument(const char* name) : name_(name) {}
    const char* what() const noexcept override { return name_; }

  private:
    const char* name_;
};

// Runs a native method's body and maps C++ exceptions to Java ones. The specific handlers must
// stay ahead of std::exception, their common base, or they would never be reached. The Java
// exception is only pending when this returns, so the caller goes on to return its initial result
// value.
template <typename F>
void guarded(JNIEnv* env, F&& fn) {
    try {
        fn();
    } catch (const NullArgument& e) {
        throwJava(env, "java/lang/NullPointerException", e.what());
    } catch (const std::invalid_argument& e) {
        throwJava(env, "java/lang/IllegalArgumentException", e.what());
    } catch (const std::exception& e) {
        throwJava(env, "java/lang/IllegalStateException", e.what());
    } catch (...) {
        throwJava(env, "java/lang/IllegalStateException", "native viewer failure");
    }
}

// The handle is the viewer's address as made by create. Only zero is recognised as destroyed, so
// the Java side must not use another value after destroy.
JniViewer& viewerOf(jlong handle) {
    if (handle == 0) throw std::logic_error("the viewer is destroyed");
    return *reinterpret_cast<JniViewer*>(handle);
}

// A frame call: the thread inside it takes the viewer's diagnostics meanwhile.
template <typename F>
void frameCall(JNIEnv* env, jlong handle, F&& fn) {
    // The handle is resolved inside guarded, so a zero handle also becomes a Java exception.
    guarded(env, [&] {
        JniViewer& viewer = viewerOf(handle);
        viewer.enterFrameCall();
        // A destructor does the unmarking, so it also happens when fn throws, before guarded
        // builds the Java exception.
        struct Leave {
            JniViewer& viewer;
            ~Leave() { viewer.leaveFrameCall(); }
        } leave{viewer};
        fn(viewer);
    });
}

// The name becomes the message of the NullPointerException, telling the Java caller which argument
// was null.
std::string required(JNIEnv* env, jstring text, const char* name) {
    if (!text) throw NullArgument(name);
    return toUtf8(env, text);
}

jlong create(JNIEnv* env, jclass) {
    jlong handle = 0;
    // If construction throws, handle stays 0 and the exception is pending.
    guarded(env, [&] { handle = reinterpret_cast<jlong>(new JniViewer()); });
    return handle;
}

void destroy(JNIEnv* env, jclass, jlong handle) {
    guarded(env, [&] {
        JniViewer* viewer = &viewerOf(handle);
        // Marks the thread so that errors raised while the scenes close still reach the listener.
        // There is no matching leave, because the mark is destroyed with the viewer.
        viewer->enterFrameCall();
        delete viewer;
    });
}

void setDataFolder(JNIEnv* env, jclass, jlong handle, jstring folder) {
    frameCall(env, handle, [&](JniViewer& v) { v.setDataFolder(required(env, folder, "folder")); });
}

void send(JNIEnv* env, jclass, jlong handle, jstring object, jstring operation, jstring text) {
    // Not a frame call: send may come from any thread, and marking that thread would take the mark
    // away from the one really inside a frame.
    guarded(env, [&] {
        JniViewer& viewer = viewerOf(handle);
        std::optional<std::string> argument;
        // A null text stays an absent argument, distinct from an empty string.
        if (text) argument = toUtf8(env, text);
        // The evaluation order of arguments is unspecified, so with both names null either one may
        // be reported.
        viewer.send(required(env, object, "object"), required(env, operation, "operation"),
                    std::move(argument));
    });
}

void step(JNIEnv* env, jclass, jlong handle, jfloat dt) {
    frameCall(env, handle, [&](JniViewer& v) { v.view().step(dt); });
}

void renderFrame(JNIEnv* env, jclass, jlong handle, jlong frameTimeNanos) {
    frameCall(env, handle, [&](JniViewer& v) { v.view().renderFrame(frameTimeNanos); });
}

void attachOffscreen(JNIEnv* env, jclass, jlong handle, jint width, jint height) {
    // A null window asks for the headless image, and with no window there is nothing to own.
    frameCall(env, handle, [&](JniViewer& v) { v.attach(nullptr, false, width, height); });
}

void attachWindow(JNIEnv* env, jclass, jlong handle, jlong window, jint width, jint height) {
    frameCall(env, handle, [&](JniViewer& v) {
        if (window == 0) throw std::invalid_argument("window handle 0");
        // The window stays the caller's: owned is false, so no reference is released here. The
        // cast through intptr_t narrows the 64-bit Java long to pointer width on 32-bit devices.
        v.attach(reinterpret_cast<void*>(static_cast<intptr_t>(window)), false, width, height);
    });
}

void attachSurface(JNIEnv* env, jclass, jlong handle, jobject surface, jint width, jint height) {
    frameCall(env, handle, [&](JniViewer& v) {
        if (!surface) throw NullArgument("surface");
#ifdef __ANDROID__
        // This call acquires a reference to the window, which attach takes over because owned is
        // true, even when it throws.
        ANativeWindow* window = ANativeWindow_fromSurface(env, surface);
        if (!window) throw std::invalid_argument("not an android.view.Surface");
        v.attach(window, true, width, height);
#else
        throw std::logic_error(
            "an android.view.Surface needs the Android build of the library; use attachWindow "
            "or attachOffscreen");
#endif
    });
}

void resize(JNIEnv* env, jclass, jlong handle, jint width, jint height) {
    frameCall(env, handle, [&](JniViewer& v) { v.view().resize(width, height); });
}

void detach(JNIEnv* env, jclass, jlong handle) {
    frameCall(env, handle, [&](JniViewer& v) { v.detach(); });
}

void pause(JNIEnv* env, jclass, jlong handle) {
    frameCall(env, handle, [&](JniViewer& v) { v.view().pause(); });
}

void resume(JNIEnv* env, jclass, jlong handle) {
    frameCall(env, handle, [&](JniViewer& v) { v.view().resume(); });
}

// Runs without marking the thread, so it does not by itself open the way for diagnostics to the
// listener. The action number is cast as it stands and must match the values of TouchAction.
void touch(JNIEnv* env, jclass, jlong handle, jint pointerId, jint action, jfloat x, jfloat y) {
    guarded(env, [&] {
        viewerOf(handle).view().touch(pointerId, vz::EmbeddedView::TouchAction(action), x, y);
    });
}

// Returns the frame's bytes and writes width and height into size[0] and size[1]. On failure it
// returns null with an exception pending.
jbyteArray readPixels(JNIEnv* env, jclass, jlong handle, jintArray size) {
    jbyteArray out = nullptr;
    frameCall(env, handle, [&](JniViewer& v) {
        if (!size) throw NullArgument("size");
        // Checked before the frame is read, so a bad array costs no readback.
        if (env->GetArrayLength(size) < 2) throw std::invalid_argument("size needs two slots");
        vz::Pixels pixels = v.view().readPixels();
        const auto rgba = pixels.rgba();
        // Java array lengths are signed 32-bit, so a larger byte count could not be passed on.
        if (rgba.size() > size_t(INT32_MAX)) throw std::logic_error("frame too large for Java");
        LocalRef<jbyteArray> bytes(env, env->NewByteArray(jsize(rgba.size())));
        checkException(env, "NewByteArray");
        env->SetByteArrayRegion(bytes.get(), 0, jsize(rgba.size()),
                                reinterpret_cast<const jbyte*>(rgba.data()));
        // Written last: if the byte array cannot be made, the caller's size array is left
        // untouched.
        const jint dims[2] = {pixels.width, pixels.height};
        env->SetIntArrayRegion(size, 0, 2, dims);
        // The LocalRef deletes its reference when the lambda ends, so a second one is made to
        // carry the array back to Java.
        out = static_cast<jbyteArray>(env->NewLocalRef(bytes.get()));
    });
    return out;
}

void setListener(JNIEnv* env, jclass, jlong handle, jobject listener) {
    // A null listener removes the current one. The thread is not marked, as a listener may be set
    // from any thread.
    guarded(env, [&] { viewerOf(handle).bridge().setListener(env, listener); });
}

// The descriptor number inside a java.io.FileDescriptor: "descriptor" on Android, "fd" on the
// desktop VMs.
int descriptorOf(JNIEnv* env, jobject fd) {
    LocalRef<jclass> cls(env, env->GetObjectClass(fd));
    for (const char* field : {"descriptor", "fd"}) {
        jfieldID id = env->GetFieldID(cls.get(), field, "I");
        if (id) return env->GetIntField(fd, id);
        // A failed lookup leaves NoSuchFieldError pending, which must go before the next field is
        // tried.
        env->ExceptionClear();
    }
    throw std::logic_error("this VM's FileDescriptor holds no descriptor number");
}

jboolean openPackage(JNIEnv* env, jclass, jlong handle, jobject fd, jlong offset, jlong length,
                     jstring name) {
    // Two outcomes mean failure: false alone for contents that are no usable package, and false
    // with an exception pending for bad arguments or an unreadable range.
    jboolean opened = JNI_FALSE;
    frameCall(env, handle, [&](JniViewer& v) {
        if (!fd) throw NullArgument("fd");
        std::string packageName = required(env, name, "name");
        opened = v.openPackage(descriptorOf(env, fd), offset, length, packageName);
    });
    return opened;
}

// Each entry joins a Java method name, its descriptor and the function. The descriptor must agree
// with both the Java declaration and the C++ parameters after env and class: "(JJII)V" is handle,
// window, width and height. The compiler cannot check this, because the function pointers are cast
// to void*. The surface is declared as java.lang.Object, so that entry names no Android class.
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
    {const_cast<char*>("nativeRenderFrame"), const_cast<char*>("(JJ)V"),
     reinterpret_cast<void*>(&renderFrame)},
    {const_cast<char*>("nativeAttachOffscreen"), const_cast<char*>("(JII)V"),
     reinterpret_cast<void*>(&attachOffscreen)},
    {const_cast<char*>("nativeAttachWindow"), const_cast<char*>("(JJII)V"),
     reinterpret_cast<void*>(&attachWindow)},
    {const_cast<char*>("nativeAttachSurface"), const_cast<char*>("(JLjava/lang/Object;II)V"),
     reinterpret_cast<void*>(&attachSurface)},
    {const_cast<char*>("nativeResize"), const_cast<char*>("(JII)V"),
     reinterpret_cast<void*>(&resize)},
    {const_cast<char*>("nativeDetach"), const_cast<char*>("(J)V"),
     reinterpret_cast<void*>(&detach)},
    {const_cast<char*>("nativePause"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&pause)},
    {const_cast<char*>("nativeResume"), const_cast<char*>("(J)V"),
     reinterpret_cast<void*>(&resume)},
    {const_cast<char*>("nativeTouch"), const_cast<char*>("(JIIFF)V"),
     reinterpret_cast<void*>(&touch)},
    {const_cast<char*>("nativeReadPixels"), const_cast<char*>("(J[I)[B"),
     reinterpret_cast<void*>(&readPixels)},
    {const_cast<char*>("nativeSetListener"),
     const_cast<char*>("(JLcom/vz/viewer/ViewerListener;)V"),
     reinterpret_cast<void*>(&setListener)},
    {const_cast<char*>("nativeOpenPackage"),
     const_cast<char*>("(JLjava/io/FileDescriptor;JJLjava/lang/String;)Z"),
     reinterpret_cast<void*>(&openPackage)},
};

// One entry without a matching native method in the Java class makes the whole registration fail;
// the exception left by that is cleared and reported as false.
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
    // Must come before the first call to env(), which reads the stored VM.
    vzjni::setVm(vm);
    // The cached IDs are filled before the native methods are registered, so no registered method
    // can run without them. JNI_ERR makes System.loadLibrary fail with an UnsatisfiedLinkError.
    if (!vzjni::JniHostBridge::prepare(env) || !vzjni::registerMethods(env)) return JNI_ERR;
    return JNI_VERSION_1_6;
}
