#pragma once
// The persistent preferences store: integers and texts by key, kept in one file in a data folder
// the host names. Changes are written by a writer thread, so setters never wait for the disk;
// each write is atomic, so a crash at any moment leaves a complete earlier or later state on
// disk, never a mix.
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace vz {

class Log;

class Preferences {
  public:
    // The file inside the data folder.
    static constexpr const char* kFileName = "prefs.vzp";

    explicit Preferences(Log& log) : log_(log) {}
    // Flushes.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Flushes, then loads <folder>/prefs.vzp, replacing what is held. A missing or unreadable
    // file reads as empty (an error line says why it was unreadable) and is replaced on the next
    // write. Without a folder, values live in memory only.
    void setFolder(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }

    // A key holds one value, an integer or a text; reading it as the other kind gives the default.
    int getInt(std::string_view key, int fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;
    bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    // A set returns at once and reads back at once; the writer thread writes the latest state
    // soon after, changes made meanwhile coalescing into one write. The value is kept in memory
    // whether or not its write succeeds.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Waits until the file holds every change made so far, then reports failed writes.
    void flush();
    // Each write that failed since the last call becomes one error line, written on the calling
    // (frame) thread: the log is not for other threads.
    void reportFailures();

  private:
    using Entry = std::variant<int, std::string>;
    using Values = std::map<std::string, Entry, std::less<>>;
    void set(std::string_view key, Entry value);
    Values load(const std::filesystem::path& folder) const;
    void writeLoop();
    // The file's bytes for values, and back; parse throws on any damage.
    static std::string serialize(const Values& values);
    static Values parse(std::string_view data);

    Log& log_;
    // Changed only by the owning thread, under mutex_; the writer reads them under mutex_.
    std::filesystem::path folder_;
    Values values_;

    std::mutex mutex_;
    std::condition_variable wake_;  // the writer: a change to write, or stop
    std::condition_variable idle_;  // flush: the writer has written every change
    bool changed_ = false;          // a change the writer has not taken yet
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<std::string> failures_;  // error lines the writer left for reportFailures
    std::thread writer_;                 // started by the first change with a folder
};

}  // namespace vz
