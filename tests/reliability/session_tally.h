#pragma once
// A host bridge and log sink for long runs: it counts what a viewer sends and logs and keeps only
// what arrived since the last clear(), so that a run of any length stays flat in memory.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_bridge.h"
#include "platform/log.h"

namespace vzrel {

class SessionTally : public vz::HostBridge {
  public:
    ClassHandle findClass(std::string_view) override { return 1; }
    void callStatic(ClassHandle, std::string_view, std::string_view text) override {
        ++calls;
        messages.emplace_back(text);
    }
    void callActivity(std::string_view, std::string_view text) override {
        ++calls;
        messages.emplace_back(text);
    }

    // For the viewer's constructor.
    vz::Log::Sink sink() {
        return [this](vz::LogLevel level, std::string_view text) {
            if (level != vz::LogLevel::Error) return;
            ++errorCount;
            errors.emplace_back(text);
        };
    }

    void clear() {
        messages.clear();
        errors.clear();
    }

    size_t calls = 0;
    size_t errorCount = 0;
    std::vector<std::string> messages;  // since clear()
    std::vector<std::string> errors;    // since clear()
};

}  // namespace vzrel
