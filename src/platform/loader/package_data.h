#pragma once
// The decoded data of a package: each accessor and each image is decoded once, on first use, and
// shared by every mesh, clip and texture that names it. Together the decoded data stays within a
// byte budget set from the size of the package's files, so that a small crafted file cannot make
// the viewer decode far more than a real package of its size would.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/shared_values.h"
#include "platform/texture.h"

namespace vz {

template <typename T>
struct Decoded {
    SharedValues<T> values;
    std::string error;  // empty on success, else why there are no values

    bool ok() const { return error.empty(); }
};

class PackageData {
  public:
    // The budget: this many bytes per byte of the package's files, plus a fixed allowance.
    static constexpr uint64_t kBytesPerFileByte = 64;
    static constexpr uint64_t kAllowance = uint64_t(256) << 20;

    // The budget from the package file, its buffers and its image files.
    PackageData(std::shared_ptr<const gltf::Document> document, const std::filesystem::path& file);
    PackageData(std::shared_ptr<const gltf::Document> document, uint64_t budget);
    PackageData(const PackageData&) = delete;
    PackageData& operator=(const PackageData&) = delete;

    const gltf::Document& document() const { return *document_; }
    uint64_t budget() const { return budget_; }
    // The package file and the bytes of its files the budget was set from; none when it was
    // given.
    const std::filesystem::path& file() const { return file_; }
    uint64_t fileBytes() const { return fileBytes_; }
    // Bytes of decoded data handed out so far.
    uint64_t used() const { return used_.load(std::memory_order_relaxed); }

    // Each safe to call from several threads.
    // An accessor's values as gltf::readFloats gives them.
    Decoded<float> floats(gltf::Index accessor) const;
    // An accessor's vertex indices as gltf::readIndices gives them for vertexCount vertices.
    Decoded<uint32_t> indices(gltf::Index accessor, uint64_t vertexCount) const;
    // An image's pixels; their error names the image when it cannot be fetched or decoded.
    std::shared_ptr<const Pixels> image(gltf::Index image) const;

  private:
    PackageData(std::shared_ptr<const gltf::Document> document, const std::filesystem::path& file,
                uint64_t fileBytes);

    struct FloatsEntry {
        std::once_flag once;
        Decoded<float> decoded;
    };
    struct IndicesEntry {
        std::once_flag once;
        Decoded<uint32_t> decoded;
        size_t largestAt = 0;  // position of the first largest index
    };
    struct ImageEntry {
        std::once_flag once;
        std::shared_ptr<const Pixels> pixels;
    };

    template <typename T, typename Read>
    Decoded<T> decode(gltf::Index accessor, uint64_t valueSize, Read read) const;
    std::shared_ptr<const Pixels> decodeImage(gltf::Index image) const;
    bool reserve(uint64_t bytes) const;
    void release(uint64_t bytes) const { used_.fetch_sub(bytes, std::memory_order_relaxed); }
    std::string pastBudget(const char* kind, gltf::Index index) const;

    std::shared_ptr<const gltf::Document> document_;
    uint64_t budget_;
    std::filesystem::path file_;
    uint64_t fileBytes_ = 0;
    mutable std::atomic<uint64_t> used_{0};
    mutable std::vector<FloatsEntry> floats_;
    mutable std::vector<IndicesEntry> indices_;
    mutable std::vector<ImageEntry> images_;
};

}  // namespace vz
