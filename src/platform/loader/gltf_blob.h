#pragma once
// Read-only bytes of a package: a file read into memory, or bytes decoded in memory. Files are
// read whole rather than mapped, so that a package file rewritten or truncated on disk while the
// package is loaded cannot change what was read, nor fault when it is read again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz::gltf {

class Blob {
  public:
    // Every file of a package (the .gltf or .glb, each buffer and image file) is at most this
    // large; the size is checked before anything is read or allocated.
    static constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;
    // Zero bytes kept after the bytes of a file read: room for the JSON parser to read past the
    // text, so that it parses in place.
    static constexpr size_t kFileSlack = 64;

    // The whole regular file; nullptr with error set when it cannot be read or is past the cap.
    // Never waits on a FIFO or another special file.
    static std::shared_ptr<const Blob> read(const std::filesystem::path& path, std::string& error);
    // length bytes of the regular file open as fd, from offset on: a package inside a larger
    // file (an uncompressed asset of an app's archive). The descriptor stays open and its file
    // position unchanged. nullptr with error set when the range reaches past the file's end,
    // the length is past the cap, or the descriptor names no readable regular file.
    static std::shared_ptr<const Blob> readRange(int fd, uint64_t offset, uint64_t length,
                                                 std::string& error);
    static std::shared_ptr<const Blob> own(std::vector<uint8_t> bytes);

    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    std::span<const uint8_t> bytes() const { return bytes_; }

  private:
    Blob() = default;
    static std::shared_ptr<Blob> readAt(int fd, uint64_t offset, size_t size, std::string& error);

    std::span<const uint8_t> bytes_;
    std::unique_ptr<uint8_t[]> file_;
    std::vector<uint8_t> owned_;
};

}  // namespace vz::gltf
