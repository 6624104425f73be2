/*
 * Holds the process-wide bridge pointer and two bridges that need no real host. A caller gets a
 * class handle from findClass() and passes it to callStatic() on the same bridge. The recording
 * bridge checks that handle, the printing one ignores it.
 */
#include "platform/host_bridge.h"

#include <algorithm>
#include <atomic>

namespace vz {

namespace {
HostBridge* currentBridge = nullptr;
std::atomic<std::uint64_t> lastBridgeId{0};
}  // namespace

// Ids start at 1, and the atomic increment keeps them distinct when bridges are made on several
// threads.
HostBridge::HostBridge() : id_(++lastBridgeId) {}

HostBridge* HostBridge::current() {
    return currentBridge;
}

void HostBridge::install(HostBridge* bridge) {
    // Ownership stays with the caller, so the bridge must outlive its use through current().
    currentBridge = bridge;
}

HostBridge::ClassHandle RecordingHostBridge::findClass(std::string_view className) {
    ++lookups;
    if (!classesAvailable) return 0;
    // A repeated name keeps its handle: the first name stored, at index 0, gives handle 1.
    auto it = std::find(classes_.begin(), classes_.end(), className);
    if (it == classes_.end()) it = classes_.insert(classes_.end(), std::string(className));
    return static_cast<ClassHandle>(it - classes_.begin()) + 1;
}

void RecordingHostBridge::callStatic(ClassHandle cls, std::string_view method,
                                     std::string_view text) {
    if (cls == 0 || cls > classes_.size()) throw HostCallError("invalid host class handle");
    calls.push_back(
        {HostCall::Kind::Static, classes_[cls - 1], std::string(method), std::string(text)});
}

void RecordingHostBridge::callActivity(std::string_view method, std::string_view text) {
    calls.push_back({HostCall::Kind::Activity, "", std::string(method), std::string(text)});
}

std::vector<std::string> RecordingHostBridge::messages() const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.kind == HostCall::Kind::Static) out.push_back(c.text);
    return out;
}

void PrintingHostBridge::callStatic(ClassHandle, std::string_view, std::string_view text) {
    writeLine_("host: " + std::string(text));
}

void PrintingHostBridge::callActivity(std::string_view method, std::string_view text) {
    writeLine_("activity: " + std::string(method) + "(" + std::string(text) + ")");
}

}  // namespace vz
