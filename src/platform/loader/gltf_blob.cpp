#include "platform/loader/gltf_blob.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vz::gltf {

namespace {

// Closes the descriptor on every path out; the mapping outlives it.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::shared_ptr<const Blob> Blob::map(const std::filesystem::path& path, std::string& error) {
    // Non-blocking, so that a FIFO in the package cannot stall the open.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return nullptr;
    }
    std::shared_ptr<Blob> blob(new Blob);
    if (st.st_size == 0) return blob;
    size_t size = static_cast<size_t>(st.st_size);
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (p == MAP_FAILED) {
        error = std::strerror(errno);
        return nullptr;
    }
    blob->mapping_ = p;
    blob->bytes_ = {static_cast<const uint8_t*>(p), size};
    // The kernel fills the last page past the end of the file with zeros.
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    blob->slack_ = (page - size % page) % page;
    return blob;
}

std::shared_ptr<const Blob> Blob::own(std::vector<uint8_t> bytes) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->owned_ = std::move(bytes);
    blob->bytes_ = blob->owned_;
    return blob;
}

Blob::~Blob() {
    if (mapping_) ::munmap(mapping_, bytes_.size());
}

}  // namespace vz::gltf
