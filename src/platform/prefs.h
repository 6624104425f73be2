#pragma once
// The persistent preferences store: integers and texts by key, kept in one file in a data folder
// the host names. Every change is written at once and atomically, so a crash at any moment leaves
// either the previous or the new state on disk, never a mix.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vz {

class Log;

class Preferences {
  public:
    // The file inside the data folder.
    static constexpr const char* kFileName = "prefs.vzp";

    explicit Preferences(Log& log) : log_(log) {}

    // Loads <folder>/prefs.vzp, replacing what is held. A missing or unreadable file reads as
    // empty (an error line says why it was unreadable) and is replaced on the next write. Without
    // a folder, values live in memory only.
    void setFolder(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }

    // A key holds one value, an integer or a text; reading it as the other kind gives the default.
    int getInt(std::string_view key, int fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;
    bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Each set writes the file before it returns; a failed write is an error line, and the value
    // is kept in memory all the same.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

  private:
    using Entry = std::variant<int, std::string>;
    using Values = std::map<std::string, Entry, std::less<>>;
    void set(std::string_view key, Entry value);
    void load();
    void save() const;
    // The file's bytes for values, and back; parse throws on any damage.
    static std::string serialize(const Values& values);
    static Values parse(std::string_view data);

    Log& log_;
    std::filesystem::path folder_;
    Values values_;
};

}  // namespace vz
