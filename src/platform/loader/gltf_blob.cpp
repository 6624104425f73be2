/*
 * Loads package bytes into memory, either at once through Blob or on demand through Source. File
 * reads end in Blob::readAt(), which allocates, reads and pads with zeros. Source::open() checks a
 * file and hands its descriptor to an OpenFile, which compares the file with its recorded state
 * before each read. Slices share that OpenFile or the Blob in memory, and the Bytes handed out
 * carry a shared pointer to their storage, so they may outlive the Source.
 */
#include "platform/loader/gltf_blob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vz::gltf {

namespace {

// Closes the descriptor on every path out.
struct Fd {
    // Negative means that nothing is owned: the open failed, or OpenFile took the descriptor over.
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string pastCap(off_t size) {
    return "file of " + std::to_string(size) + " bytes, past the limit of " +
           std::to_string(Blob::kMaxFileBytes >> 20) + " MiB for a package file";
}

// Opens a regular file within the cap, non-blocking so that a FIFO cannot stall the open.
bool openRegular(const std::filesystem::path& path, Fd& file, struct stat& st, std::string& error) {
    // Stored in file at once, so the caller's Fd closes it even when a check below fails. The
    // checks use fstat on the descriptor, not the path, so they describe the very file that is
    // read later.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (uint64_t(st.st_size) > Blob::kMaxFileBytes) {
        error = pastCap(st.st_size);
        return false;
    }
    return true;
}

bool sameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

// A buffer file kept open while the package lives, with the size and modification time it had
// when the package was loaded.
class OpenFile {
  public:
    // Takes the descriptor out of file and leaves -1 there; otherwise both destructors would close
    // it.
    OpenFile(Fd& file, const struct stat& st) : fd_(std::exchange(file.fd, -1)), loaded_(st) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    Bytes read(uint64_t offset, uint64_t length) const {
        Bytes out;
        struct stat now {};
        if (::fstat(fd_, &now) != 0) {
            out.error = std::strerror(errno);
            return out;
        }
        if (!sameVersion(now, loaded_)) {
            out.error = changed();
            return out;
        }
        std::shared_ptr<Blob> blob = Blob::readAt(fd_, offset, size_t(length), out.error);
        // readAt() returns fewer bytes without an error when the file ends early. Here that means
        // it shrank after the fstat above, so the read is refused.
        if (blob && blob->bytes().size() < length) out.error = changed();
        if (!out.ok()) return out;
        // Set before the move, which empties blob. The span stays valid, as it points at memory
        // the Blob owns, not at the pointer.
        out.data = blob->bytes();
        out.storage = std::move(blob);
        return out;
    }

  private:
    static std::string changed() { return "the file changed on disk since the package was loaded"; }

    int fd_;
    struct stat loaded_;
};

// size bytes of fd from offset on, with kFileSlack zero bytes after them.
std::shared_ptr<Blob> Blob::readAt(int fd, uint64_t offset, size_t size, std::string& error) {
    std::shared_ptr<Blob> blob(new Blob);
    // Left uninitialised, since the loop and the memset below write every byte.
    blob->file_ = std::make_unique_for_overwrite<uint8_t[]>(size + kFileSlack);
    uint8_t* data = blob->file_.get();
    size_t got = 0;
    while (got < size) {
        // pread may return less than asked, so the loop goes on from got. It also leaves the
        // descriptor's file position alone.
        const ssize_t n = ::pread(fd, data + got, size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        if (n == 0) break;  // shrank while being read: what was there is what the package holds
        got += size_t(n);
    }
    // Clears the unread part as well as the slack: with size 100 and got 80, the 84 bytes from 80
    // to 163 become zero.
    std::memset(data + got, 0, size - got + kFileSlack);
    // Covers only the bytes really read, so callers can tell a short read by its size.
    blob->bytes_ = {data, got};
    return blob;
}

std::shared_ptr<const Blob> Blob::read(const std::filesystem::path& path, std::string& error) {
    Fd file{-1};
    struct stat st {};
    if (!openRegular(path, file, st, error)) return nullptr;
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
    // Written as a subtraction so that offset + length cannot overflow.
    if (offset > size || length > size - offset) {
        error = "offset " + std::to_string(offset) + " and length " + std::to_string(length) +
                " reach past the end of the " + std::to_string(size) + "-byte file";
        return nullptr;
    }
    // The cap applies to the range, not to the file around it, which may be larger. Coming after
    // the bounds test, length is at most the file's size and so fits off_t.
    if (length > kMaxFileBytes) {
        error = pastCap(off_t(length));
        return nullptr;
    }
    return readAt(fd, offset, size_t(length), error);
}

std::shared_ptr<const Blob> Blob::own(std::vector<uint8_t> bytes) {
    std::shared_ptr<Blob> blob(new Blob);
    blob->owned_ = std::move(bytes);
    // The span must be taken after the move, so that it points into the vector this Blob keeps.
    blob->bytes_ = blob->owned_;
    return blob;
}

std::shared_ptr<const Source> Source::inMemory(std::shared_ptr<const Blob> blob) {
    std::shared_ptr<Source> source(new Source);
    // Read before the move below leaves blob null.
    source->size_ = blob->bytes().size();
    source->blob_ = std::move(blob);
    return source;
}

std::shared_ptr<const Source> Source::open(const std::filesystem::path& path, std::string& error) {
    Fd file{-1};
    struct stat st {};
    if (!openRegular(path, file, st, error)) return nullptr;
    std::shared_ptr<Source> source(new Source);
    source->size_ = uint64_t(st.st_size);
    // OpenFile takes the descriptor from file; st becomes the state that later reads are compared
    // with.
    source->file_ = std::make_shared<const OpenFile>(file, st);
    return source;
}

std::shared_ptr<const Source> Source::slice(uint64_t offset, uint64_t size) const {
    // Copies the pointers, not the bytes. Offsets add up: a slice at 20 of a slice at 100 starts
    // at 120. The bounds are not checked here, so the caller must keep them within size().
    std::shared_ptr<Source> part(new Source(*this));
    part->offset_ = offset_ + offset;
    part->size_ = size;
    return part;
}

Bytes Source::read(uint64_t offset, uint64_t length) const {
    if (file_) return file_->read(offset_ + offset, length);
    // Nothing is copied for bytes in memory: the span points into the shared Blob, and passing
    // blob_ as storage keeps it alive.
    return {blob_->bytes().subspan(offset_ + offset, length), blob_, {}};
}

}  // namespace vz::gltf
