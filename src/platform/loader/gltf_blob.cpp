#include "platform/loader/gltf_blob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vz::gltf {

namespace {

// Closes the descriptor on every path out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string pastCap(off_t size) {
    return "file of " + std::to_string(size) + " bytes, past the limit of " +
           std::to_string(Blob::kMaxFileBytes >> 20) + " MiB for a package file";
}

}  // namespace

std::shared_ptr<const Blob> Blob::read(const std::filesystem::path& path, std::string& error) {
    // Non-blocking, so that a FIFO cannot stall the open.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return nullptr;
    }
    if (uint64_t(st.st_size) > kMaxFileBytes) {
        error = pastCap(st.st_size);
        return nullptr;
    }
    const size_t size = size_t(st.st_size);
    std::shared_ptr<Blob> blob(new Blob);
    blob->file_ = std::make_unique_for_overwrite<uint8_t[]>(size + kFileSlack);
    uint8_t* data = blob->file_.get();
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        if (n == 0) break;  // shrank while being read: what was there is what the package holds
        got += size_t(n);
    }
    std::memset(data + got, 0, size - got + kFileSlack);
    blob->bytes_ = {data, got};
    return blob;
}

std::shared_ptr<const Blob> Blob::own(std::vector<uint8_t> bytes) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->owned_ = std::move(bytes);
    blob->bytes_ = blob->owned_;
    return blob;
}

}  // namespace vz::gltf
