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

// size bytes of fd from offset on, with kFileSlack zero bytes after them.
std::shared_ptr<Blob> Blob::readAt(int fd, uint64_t offset, size_t size, std::string& error) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->file_ = std::make_unique_for_overwrite<uint8_t[]>(size + kFileSlack);
    uint8_t* data = blob->file_.get();
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, off_t(offset + got));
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
    return readAt(file.fd, 0, size_t(st.st_size), error);
}

std::shared_ptr<const Blob> Blob::readRange(int fd, uint64_t offset, uint64_t length,
                                            std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("file descriptor ") + std::to_string(fd) + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "file descriptor " + std::to_string(fd) + ": not a regular file";
        return nullptr;
    }
    const uint64_t size = uint64_t(st.st_size);
    if (offset > size || length > size - offset) {
        error = "offset " + std::to_string(offset) + " and length " + std::to_string(length) +
                " reach past the end of the " + std::to_string(size) + "-byte file";
        return nullptr;
    }
    if (length > kMaxFileBytes) {
        error = pastCap(off_t(length));
        return nullptr;
    }
    return readAt(fd, offset, size_t(length), error);
}

std::shared_ptr<const Blob> Blob::own(std::vector<uint8_t> bytes) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->owned_ = std::move(bytes);
    blob->bytes_ = blob->owned_;
    return blob;
}

}  // namespace vz::gltf
