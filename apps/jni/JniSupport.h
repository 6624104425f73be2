#pragma once
// The small JNI toolkit of the adapter: the VM and per-thread environments, owned local
// references, string conversion and pending-exception checks.
#include <jni.h>

#include <string>
#include <string_view>

namespace vzjni {

// Kept from load time for the life of the process.
void setVm(JavaVM* vm);
// The calling thread's environment. A thread unknown to the VM is attached, and detached again
// when the thread ends.
JNIEnv* env();

// Owns one local reference and deletes it on scope exit, so that a long frame of outbound calls
// never piles up references.
template <typename T>
class LocalRef {
  public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }

  private:
    JNIEnv* env_;
    T ref_;
};

// A Java string with the same characters; invalid UTF-8 arrives as U+FFFD. Throws
// vz::HostCallError when the string cannot be made.
jstring newString(JNIEnv* env, std::string_view utf8);
// A null string reads as empty.
std::string toUtf8(JNIEnv* env, jstring text);
// One line to the Android log (tag "vzviewer"), or off Android to stderr as "vzviewer: <text>"
// or "vzviewer error: <text>".
void writeDeviceLog(bool error, std::string_view text);
// When a Java exception is pending: clears it and throws vz::HostCallError
// "<what> threw <exception>".
void checkException(JNIEnv* env, std::string_view what);

}  // namespace vzjni
