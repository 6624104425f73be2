#pragma once
// Read-only bytes of a package: a memory-mapped file, or bytes decoded in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz::gltf {

class Blob {
  public:
    // Maps a regular file read-only; nullptr with error set when that is impossible.
    static std::shared_ptr<const Blob> map(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<const Blob> own(std::vector<uint8_t> bytes);

    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;
    ~Blob();

    std::span<const uint8_t> bytes() const { return bytes_; }
    // Bytes after bytes() that may still be read: the rest of a mapping's last page.
    size_t readableSlack() const { return slack_; }

  private:
    Blob() = default;

    std::span<const uint8_t> bytes_;
    void* mapping_ = nullptr;
    size_t slack_ = 0;
    std::vector<uint8_t> owned_;
};

}  // namespace vz::gltf
