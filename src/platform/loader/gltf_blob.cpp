#include "platform/loader/gltf_blob.h"

namespace vz::gltf {

std::shared_ptr<const Blob> Blob::map(const std::filesystem::path& path, std::string& error) {
    std::optional<MappedFile> file = MappedFile::open(path, error);
    if (!file) return nullptr;
    std::shared_ptr<Blob> blob(new Blob);
    blob->file_ = std::move(file);
    blob->bytes_ = blob->file_->bytes();
    return blob;
}

std::shared_ptr<const Blob> Blob::own(std::vector<uint8_t> bytes) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->owned_ = std::move(bytes);
    blob->bytes_ = blob->owned_;
    return blob;
}

}  // namespace vz::gltf
