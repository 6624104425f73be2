/*
 * Decodes a package's accessors and images on demand and keeps the results for every later
 * request. A request finds the entry for its index, and the entry's once flag lets one thread
 * decode while others asking for the same entry wait. Decoding first charges its bytes to one
 * atomic counter shared by floats, indices and images, and gives them back if it fails. Failures
 * are stored like successes, so an item refused for the budget stays refused even if bytes are
 * released later.
 */
#include "platform/loader/package_data.h"

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>

#include "platform/loader/gltf_accessor.h"
#include "platform/loader/gltf_uri.h"

namespace vz {

namespace {

namespace fs = std::filesystem;

// The sign is tested first because a negative index cast to size_t would become a huge number.
bool inRange(gltf::Index i, size_t size) {
    return i >= 0 && size_t(i) < size;
}

// The bytes of the package file and of every file its URIs name, each file once; data: buffers
// count by their decoded bytes.
uint64_t filesBytes(const gltf::Document& doc, const fs::path& file) {
    std::set<fs::path> files;
    std::error_code ec;
    // With an error code, a failed lookup does not throw; it leaves an empty path, whose size
    // lookup below fails too and adds nothing.
    files.insert(fs::canonical(file, ec));
    uint64_t inMemory = 0;
    auto add = [&](const std::string& uri, const gltf::Buffer* buffer) {
        if (uri.empty()) return;
        if (!gltf::isDataUri(uri)) {
            if (gltf::FileRef ref = gltf::resolveUri(doc.folder, uri); ref.error.empty())
                files.insert(ref.path);
        } else if (buffer && buffer->source) {
            inMemory += buffer->source->size();
        }
    };
    for (const gltf::Buffer& b : doc.buffers) add(b.uri, &b);
    // Images pass no buffer, so a data: image adds nothing beyond its text in the package file.
    for (const gltf::Image& im : doc.images) add(im.uri, nullptr);
    uint64_t total = inMemory;
    for (const fs::path& f : files) {
        const uintmax_t size = fs::file_size(f, ec);
        // Each file_size call sets ec afresh, so one unreadable file is left out without affecting
        // the others.
        if (!ec) total += size;
    }
    return total;
}

// Stops at the largest uint64_t instead of wrapping round to a tiny budget. A package of 1 MiB
// gets 64 MiB + 256 MiB = 320 MiB.
uint64_t budgetFor(uint64_t fileBytes) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    if (fileBytes > (kMax - PackageData::kAllowance) / PackageData::kBytesPerFileByte) return kMax;
    return fileBytes * PackageData::kBytesPerFileByte + PackageData::kAllowance;
}

// A failed image is a Pixels object with its error set, not a null pointer, so callers test the
// error.
std::shared_ptr<const Pixels> noPixels(std::string why) {
    auto pixels = std::make_shared<Pixels>();
    pixels->error = std::move(why);
    return pixels;
}

}  // namespace

// The document is passed on as a copy of the pointer: moving it could empty it before filesBytes
// reads it in the same call.
PackageData::PackageData(std::shared_ptr<const gltf::Document> document, const fs::path& file)
    : PackageData(document, file, filesBytes(*document, file)) {}

PackageData::PackageData(std::shared_ptr<const gltf::Document> document, const fs::path& file,
                         uint64_t fileBytes)
    : PackageData(document, budgetFor(fileBytes)) {
    file_ = file;
    fileBytes_ = fileBytes;
}

// The member document_ is declared before the tables, so it is set by the time they are sized from
// it; the parameter has been moved from by then. The tables keep this size, as a once_flag can be
// neither moved nor copied.
PackageData::PackageData(std::shared_ptr<const gltf::Document> document, uint64_t budget)
    : document_(std::move(document)),
      budget_(budget),
      floats_(document_->accessors.size()),
      indices_(document_->accessors.size()),
      images_(document_->images.size()) {}

Decoded<float> PackageData::floats(gltf::Index accessor) const {
    auto read = [&] { return gltf::readFloats(*document_, accessor); };
    // An index without an entry still goes to the reader, for its error text; nothing is cached or
    // charged.
    if (!inRange(accessor, floats_.size())) return {{}, read().error};
    FloatsEntry& e = floats_[size_t(accessor)];
    std::call_once(e.once, [&] { e.decoded = decode<float>(accessor, sizeof(float), read); });
    return e.decoded;
}

Decoded<uint32_t> PackageData::indices(gltf::Index accessor, uint64_t vertexCount) const {
    // Read once without a vertex count; each primitive compares its own with the largest index.
    auto read = [&] {
        return gltf::readIndices(*document_, accessor, std::numeric_limits<uint64_t>::max());
    };
    if (!inRange(accessor, indices_.size())) return {{}, read().error};
    IndicesEntry& e = indices_[size_t(accessor)];
    std::call_once(e.once, [&] {
        e.decoded = decode<uint32_t>(accessor, sizeof(uint32_t), read);
        const auto& values = e.decoded.values;
        // Indices {0, 2, 1, 2} give position 1, so 3 vertices pass and 2 vertices fail with an
        // error naming element 1. An empty list leaves 0, which is not a valid position, hence the
        // empty test before it is used.
        e.largestAt = size_t(std::max_element(values.begin(), values.end()) - values.begin());
    });
    if (!e.decoded.ok() || e.decoded.values.empty()) return e.decoded;
    const uint32_t largest = e.decoded.values[e.largestAt];
    if (largest < vertexCount) return e.decoded;
    return {{},
            "accessors[" + std::to_string(accessor) + "][" + std::to_string(e.largestAt) +
                "]: index " + std::to_string(largest) + " is not below the vertex count " +
                std::to_string(vertexCount)};
}

// The values' bytes are reserved before reading, so that data past the budget is never made.
template <typename T, typename Read>
Decoded<T> PackageData::decode(gltf::Index accessor, uint64_t valueSize, Read read) const {
    const gltf::Accessor& a = document_->accessors[size_t(accessor)];
    // A readable accessor's count is bounded by its data, so the product cannot overflow.
    const uint64_t bytes = gltf::accessorProblem(*document_, a).empty()
                               ? a.count * uint64_t(gltf::componentCount(a.type)) * valueSize
                               : 0;
    if (!reserve(bytes)) return {{}, pastBudget("accessors", accessor)};
    gltf::Values<T> values = read();
    if (!values.ok()) release(bytes);
    return {SharedValues<T>(std::move(values.values)), std::move(values.error)};
}

std::shared_ptr<const Pixels> PackageData::image(gltf::Index image) const {
    if (!inRange(image, images_.size())) return noPixels(gltf::fetchImage(*document_, image).error);
    ImageEntry& e = images_[size_t(image)];
    std::call_once(e.once, [&] { e.pixels = decodeImage(image); });
    return e.pixels;
}

std::shared_ptr<const Pixels> PackageData::decodeImage(gltf::Index image) const {
    gltf::Bytes bytes = gltf::fetchImage(*document_, image);
    if (!bytes.ok()) return noPixels(bytes.error);
    // Stays 0 unless the callback's reservation succeeds, so a failure gives back exactly what was
    // taken.
    uint64_t reserved = 0;
    auto pixels = Texture::decodeImage(bytes.data, [&](uint64_t size) {
        if (!reserve(size)) return pastBudget("images", image);
        reserved = size;
        return std::string();
    });
    if (!pixels->error.empty()) release(reserved);
    return pixels;
}

bool PackageData::reserve(uint64_t bytes) const {
    uint64_t used = used_.load(std::memory_order_relaxed);
    do {
        // Subtracting cannot wrap, as used never exceeds the budget, whereas used + bytes could
        // overflow. A failed exchange reloads used, so the test is repeated against the new total.
        if (bytes > budget_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

std::string PackageData::pastBudget(const char* kind, gltf::Index index) const {
    return std::string(kind) + "[" + std::to_string(index) +
           "]: decoded data past the package's budget of " + std::to_string(budget_) + " bytes";
}

}  // namespace vz
