#pragma once
// Read-only bytes of a package: a file read into memory, bytes decoded in memory, or a file whose
// bytes are read when they are used. Files are read rather than mapped, so that a package file
// rewritten or truncated on disk while the package is loaded can neither fault nor hand out bytes
// of another version of the file.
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
    friend class OpenFile;
    Blob() = default;
    static std::shared_ptr<Blob> readAt(int fd, uint64_t offset, size_t size, std::string& error);

    std::span<const uint8_t> bytes_;
    std::unique_ptr<uint8_t[]> file_;
    std::vector<uint8_t> owned_;
};

struct Bytes {
    std::span<const uint8_t> data;
    std::shared_ptr<const Blob> storage;  // keeps data alive
    std::string error;

    bool ok() const { return error.empty(); }
};

class OpenFile;

// Bytes that are either in memory or in a file on disk, read when asked. A file is opened and
// checked (regular, within the cap) when its source is made, but not read; it stays open while a
// source over it lives. A read from a file that changed on disk since then (another size or
// modification time) is refused, so that bytes are never taken from another version of the file
// or from past its end.
class Source {
  public:
    static std::shared_ptr<const Source> inMemory(std::shared_ptr<const Blob> blob);
    // nullptr with error set as Blob::read sets it.
    static std::shared_ptr<const Source> open(const std::filesystem::path& path,
                                              std::string& error);

    uint64_t size() const { return size_; }
    bool isFile() const { return file_ != nullptr; }
    // The part of size bytes from offset on; offset and size lie within size().
    std::shared_ptr<const Source> slice(uint64_t offset, uint64_t size) const;
    // length bytes from offset on, which lie within size(). Bytes read from a file are followed by
    // Blob::kFileSlack zero bytes.
    Bytes read(uint64_t offset, uint64_t length) const;

  private:
    Source() = default;

    std::shared_ptr<const Blob> blob_;
    std::shared_ptr<const OpenFile> file_;
    uint64_t offset_ = 0;
    uint64_t size_ = 0;
};

}  // namespace vz::gltf
