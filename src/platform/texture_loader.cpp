/*
 * Loads image files on one worker thread and hands the results to the main thread. load() queues a
 * job, work() takes jobs in order, run() turns each URI into a path, bytes, pixels and a settled
 * texture, and endOfFrame() moves the outcomes into their requests. mutex_ guards the queue, the
 * finished outcomes and the two flags. Jobs and outcomes hold their request weakly, so the
 * caller's pointer decides whether a load still matters.
 */
#include "platform/texture_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <exception>
#include <system_error>

#include "platform/assets.h"

namespace vz {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The byte of the two hex digits at text[at]; -1 when there are not two.
int escapedByte(std::string_view text, size_t at) {
    if (text.size() < at + 2) return -1;
    unsigned value = 0;
    // from_chars stops at the first character that is no digit, so "4g" yields 4 with end one
    // short; comparing end refuses it.
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    return ec == std::errc() && end == text.data() + at + 2 ? int(value) : -1;
}

// "%XX" becomes its byte. Paths reach us unescaped, so a '%' that starts no escape is kept as it
// is. A NUL byte would cut the path short at the system call: refused.
std::string percentDecoded(std::string_view text, std::string& why) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // In "a%20b" the byte is 32; skipping two digits here and one character in the loop lands
        // on 'b'. Output is not decoded again: "%2541" gives "%41".
        const int byte = text[i] == '%' ? escapedByte(text, i + 1) : -1;
        if (byte < 0) {
            out += text[i];
            continue;
        }
        if (byte == 0) {
            why = "the URI holds a NUL byte";
            return {};
        }
        out += char(byte);
        i += 2;
    }
    return out;
}

// Reads errno, so it must be called straight after the system call that failed, before anything
// else can change it.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::generic_category().message(errno);
}

// Closes the descriptor however reading ends.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole regular file, within the size cap; empty, with why set, otherwise. The type is
// checked on the open descriptor, and opening does not wait for a FIFO's writer.
std::vector<uint8_t> readFile(const std::string& path, std::string& why) {
    FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        why = systemError("cannot open the file");
        return {};
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        why = systemError("cannot read the file");
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        why = "the path is a directory";
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        why = "the path is not a regular file";
        return {};
    }
    // Checked before the buffer is allocated. The cast turns a negative size into a huge one,
    // which is refused too.
    if (uint64_t(info.st_size) > TextureLoader::kMaxFileBytes) {
        why = "file of " + std::to_string(info.st_size) + " bytes, past the limit of " +
              std::to_string(TextureLoader::kMaxFileBytes);
        return {};
    }
    std::vector<uint8_t> bytes(size_t(info.st_size));
    size_t got = 0;
    // read() may give fewer bytes than asked, hence the loop. A file that grows meanwhile is read
    // only up to the size fstat() reported.
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = systemError("cannot read the file");
            return {};
        }
        if (n == 0) break;  // shrank while being read
        got += size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

TextureLoader::TextureLoader(RuntimeAssets& assets) : assets_(assets) {}

TextureLoader::~TextureLoader() {
    {
        // stopping_ changes under the lock, so the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const TextureRequest> TextureLoader::load(std::string uri) {
    auto request = std::make_shared<TextureRequest>(uri);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({request, std::move(uri)});
        // Started with the lock held, so simultaneous first loads start one thread; it waits in
        // work() until the lock is released.
        if (!worker_.joinable()) worker_ = std::thread(&TextureLoader::work, this);
    }
    wake_.notify_one();
    return request;
}

void TextureLoader::waitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: work() pops a job before running it, and busy_ covers that
    // time.
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

std::string TextureLoader::pathOf(std::string_view uri, std::string& why) {
    constexpr std::string_view kScheme = "file://";
    if (!startsWithNoCase(uri, kScheme)) {
        why = "not a file URI";
        return {};
    }
    std::string_view rest = uri.substr(kScheme.size());
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) {
        why = "the URI names a host that is not this device";
        return {};
    }
    rest.remove_prefix(host.size());
    if (rest.empty()) {
        why = "the URI names no file";
        return {};
    }
    return percentDecoded(rest, why);
}

std::shared_ptr<const Pixels> TextureLoader::decode(std::span<const uint8_t> bytes) {
    return Texture::decodeImage(bytes, [](uint64_t size) {
        // A 4096 x 4096 image takes exactly 67108864 bytes and is admitted; one more row is
        // refused before its pixels are decoded.
        if (size <= kMaxDecodedBytes) return std::string();
        return "decoded image of " + std::to_string(size) + " bytes, past the limit of " +
               std::to_string(kMaxDecodedBytes);
    });
}

// Touches no member of the loader, so work() can call it without the lock.
TextureLoader::Outcome TextureLoader::run(const Job& job) {
    Outcome out{job.request, nullptr, {}};
    try {
        const std::string path = pathOf(job.uri, out.error);
        if (!out.error.empty()) return out;
        const std::vector<uint8_t> bytes = readFile(path, out.error);
        if (!out.error.empty()) return out;
        std::shared_ptr<const Pixels> pixels = decode(bytes);
        if (!pixels->error.empty()) {
            out.error = pixels->error;
            return out;
        }
        out.texture = Texture::fromPixelSource(job.uri, [pixels] { return pixels; });
        out.texture->decode();  // settles here, so the main thread never decodes
    } catch (const std::exception& e) {
        // An exception escaping the thread would end the program; it becomes a load error instead,
        // without a half-made texture.
        out.texture.reset();
        out.error = e.what();
    }
    return out;
}

void TextureLoader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.request.expired()) {
            // This may have been the last queued job, and waitIdle() would otherwise sleep on.
            idle_.notify_all();
            continue;
        }
        busy_ = true;
        lock.unlock();
        Outcome outcome = run(job);
        lock.lock();
        // Stored under the same lock that clears busy_, so when waitIdle() returns the outcome is
        // already in finished_.
        finished_.push_back(std::move(outcome));
        busy_ = false;
        idle_.notify_all();
    }
}

void TextureLoader::endOfFrame() {
    std::vector<Outcome> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: the assets and requests are updated without holding up
        // the worker.
        finished.swap(finished_);
    }
    for (Outcome& o : finished) {
        std::shared_ptr<TextureRequest> request = o.request.lock();
        if (!request) continue;  // nobody waits for it: the texture goes with the outcome
        request->texture_ = assets_.add(std::move(o.texture));
        request->error_ = std::move(o.error);
        request->done_ = true;
    }
}

}  // namespace vz
