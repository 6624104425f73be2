#pragma once
// The viewer's log: two levels, information and error. Lines go to every attached sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);
    // While set, error lines start with "<context>: " (who sent the command being run); empty
    // clears it.
    void setErrorContext(std::string context) { errorContext_ = std::move(context); }

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

  private:
    void writeToSinks(LogLevel level, std::string_view text);

    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    std::string errorContext_;
};

// Keeps every line written while it lives; for tests and the session runner.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts(LogLevel level) const;
    void clear() { lines_.clear(); }

  private:
    Log& log_;
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace vz
