#pragma once
// The outbound path to the host: static calls on a named host class and calls on the host's
// current activity. Implementations: JNI (apps/jni), recording (tests), printing (the CLI).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/abort.h"

namespace vz {

// A host call that could not be made; it stops the current command or step.
class HostCallError : public Abort {
  public:
    using Abort::Abort;
};

class HostBridge {
  public:
    // Opaque handle of a host class; 0 means none.
    using ClassHandle = std::uintptr_t;

    HostBridge();
    virtual ~HostBridge() = default;
    // Unique per bridge made in this process, even where one is made at a destroyed one's address:
    // class handles are only meaningful to the bridge that gave them.
    std::uint64_t id() const { return id_; }
    // 0 when the class cannot be found.
    virtual ClassHandle findClass(std::string_view className) = 0;
    virtual void callStatic(ClassHandle cls, std::string_view method, std::string_view text) = 0;
    virtual void callActivity(std::string_view method, std::string_view text) = 0;

    // The process-wide bridge; nullptr until a host adapter installs one.
    static HostBridge* current();
    static void install(HostBridge* bridge);

  private:
    std::uint64_t id_;
};

struct HostCall {
    enum class Kind { Static, Activity };
    Kind kind;
    std::string className;  // for static calls
    std::string method;
    std::string text;
};

// Keeps every call; a test may make the class lookup fail.
class RecordingHostBridge : public HostBridge {
  public:
    ClassHandle findClass(std::string_view className) override;
    void callStatic(ClassHandle cls, std::string_view method, std::string_view text) override;
    void callActivity(std::string_view method, std::string_view text) override;

    bool classesAvailable = true;
    int lookups = 0;
    std::vector<HostCall> calls;

    // Texts of the static calls, in order.
    std::vector<std::string> messages() const;

  private:
    std::vector<std::string> classes_;  // handle n is classes_[n - 1]
};

// Writes each call as one trace line, "host: <text>" or "activity: <method>(<text>)", and keeps
// nothing; every class is found. The command-line host's bridge.
class PrintingHostBridge : public HostBridge {
  public:
    explicit PrintingHostBridge(std::function<void(std::string_view line)> writeLine)
        : writeLine_(std::move(writeLine)) {}

    ClassHandle findClass(std::string_view className) override { return 1; }
    void callStatic(ClassHandle cls, std::string_view method, std::string_view text) override;
    void callActivity(std::string_view method, std::string_view text) override;

  private:
    std::function<void(std::string_view)> writeLine_;
};

}  // namespace vz
