#pragma once
// A regular file mapped read-only: its pages are read as they are touched, never copied, so a
// large file (a CJK font) costs only what is used of it. Only for files nobody rewrites in place:
// a page of a file truncated on disk faults when it is touched.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vz {

class MappedFile {
  public:
    // Empty, with error set, when the path names no regular file that can be read. Never waits
    // on a FIFO or another special file.
    static std::optional<MappedFile> open(const std::filesystem::path& path, std::string& error);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    std::span<const uint8_t> bytes() const {
        return {static_cast<const uint8_t*>(mapping_), size_};
    }

  private:
    MappedFile() = default;

    void* mapping_ = nullptr;  // null for an empty file
    size_t size_ = 0;
};

}  // namespace vz
