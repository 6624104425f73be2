#pragma once
// Read-only bytes of a package: a mapped file, or bytes decoded in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/mapped_file.h"

namespace vz::gltf {

class Blob {
  public:
    // Maps a regular file read-only; nullptr with error set when that is impossible.
    static std::shared_ptr<const Blob> map(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<const Blob> own(std::vector<uint8_t> bytes);

    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    std::span<const uint8_t> bytes() const { return bytes_; }
    // Bytes after bytes() that may still be read: the rest of a mapping's last page.
    size_t readableSlack() const { return file_ ? file_->readableSlack() : 0; }

  private:
    Blob() = default;

    std::span<const uint8_t> bytes_;
    std::optional<MappedFile> file_;
    std::vector<uint8_t> owned_;
};

}  // namespace vz::gltf
