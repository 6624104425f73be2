/*
 * Passes each log line to the attached sinks in the order they were added, putting the error
 * context in front of error lines first. LogCapture is one such sink: it attaches itself on
 * construction and detaches in its destructor, so the log must outlive it.
 */
#include "platform/log.h"

#include <algorithm>

namespace vz {

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error && !errorContext_.empty()) {
        const std::string inContext = errorContext_ + ": " + std::string(text);
        return writeToSinks(level, inContext);
    }
    writeToSinks(level, text);
}

void Log::writeToSinks(LogLevel level, std::string_view text) {
    // A sink may detach itself while being called, so walk a copy.
    auto sinks = sinks_;
    for (auto& e : sinks) e.sink(level, text);
}

int Log::addSink(Sink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::removeSink(int id) {
    // An unknown id removes nothing.
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
    id_ = log_.addSink([this](LogLevel l, std::string_view t) {
        lines_.push_back({l, std::string(t)});
    });
}

LogCapture::~LogCapture() {
    log_.removeSink(id_);
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

}  // namespace vz
