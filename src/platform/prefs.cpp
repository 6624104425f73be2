#include "platform/prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/abort.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace vz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "vzprefs 1";
constexpr std::string_view kTrailer = "end";
constexpr std::string_view kTempPrefix = "prefs.vzp.tmp.";
// A larger file is refused rather than loaded: the store holds a handful of short values.
constexpr off_t kMaxFileSize = off_t(64) << 20;

// A file that cannot be read as a store; what() says why.
class Unreadable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file that could not be written; what() says which step failed and why.
class WriteFailed : public std::runtime_error {
  public:
    explicit WriteFailed(std::string_view step)
        : std::runtime_error(std::string(step) + ": " + std::strerror(errno)) {}
    WriteFailed(std::string_view step, const std::error_code& error)
        : std::runtime_error(std::string(step) + ": " + error.message()) {}
};

uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Space, control bytes, bytes above ASCII and '%' become %XX, so a field holds no separator.
bool needsEscape(unsigned char b) {
    return b <= 0x20 || b >= 0x7f || b == '%';
}

void appendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        if (!needsEscape(b)) {
            out += char(b);
            continue;
        }
        out += '%';
        out += kDigits[b >> 4];
        out += kDigits[b & 0xf];
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char b = field[i];
        if (b != '%') {
            if (needsEscape(b)) throw Unreadable("unescaped byte");
            out += char(b);
            continue;
        }
        const int high = i + 2 < field.size() ? hexDigit(field[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(field[i + 2]) : -1;
        if (low < 0) throw Unreadable("broken escape");
        out += char(high << 4 | low);
        i += 2;
    }
    return out;
}

int storedInt(std::string_view field) {
    try {
        return parseInt(field);
    } catch (const ParseError&) {
        throw Unreadable("malformed integer");
    }
}

// Reads the whole file; nullopt when there is none.
std::optional<std::string> readFile(const fs::path& path) {
    // Non-blocking, so that a pipe planted under the name cannot hang the viewer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Unreadable(std::string("open: ") + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw Unreadable(std::string("stat: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw Unreadable("not a regular file");
    if (info.st_size > kMaxFileSize) throw Unreadable("larger than 64 MB");
    std::string data(size_t(info.st_size), '\0');
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Unreadable(std::string("read: ") + std::strerror(errno));
        if (n == 0) break;  // shrank while being read: the trailer check refuses it
        done += size_t(n);
    }
    data.resize(done);
    return data;
}

// Creates path with exactly data in it and makes it durable; POSIX calls so errors are seen.
void writeDurably(const fs::path& path, std::string_view data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw WriteFailed("create");
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw WriteFailed("write");
        done += size_t(n);
    }
    if (::fsync(fd) != 0) throw WriteFailed("fsync");
    closer.fd = -1;
    if (::close(fd) != 0) throw WriteFailed("close");
}

// Makes a rename inside the folder durable. A folder that cannot be synced (EINVAL) is left so:
// the rename is atomic there all the same.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw WriteFailed("open folder");
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    if (result != 0 && error != EINVAL) throw WriteFailed("fsync folder");
}

// Replaces <folder>/prefs.vzp with data: a temporary file made durable, renamed over it, and the
// rename made durable. A missing folder is made first, with its parents.
void writeStore(const fs::path& folder, std::string_view data) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw WriteFailed("create folder", error);
    // Unique per process and per write, so concurrent writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    const fs::path temp = folder / (std::string(kTempPrefix) + std::to_string(::getpid()) + "." +
                                    std::to_string(counter++));
    try {
        writeDurably(temp, data);
        if (::rename(temp.c_str(), (folder / Preferences::kFileName).c_str()) != 0)
            throw WriteFailed("rename");
        syncFolder(folder);
    } catch (const WriteFailed&) {
        ::unlink(temp.c_str());
        throw;
    }
}

// Removes the temporary files ("prefs.vzp.tmp.<pid>.<n>") of writers that died before renaming.
void removeStaleTemps(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        try {
            const pid_t pid = parseInt(split(name.substr(kTempPrefix.size()), ".")[0]);
            std::error_code ignored;
            if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove(it->path(), ignored);
        } catch (const ParseError&) {
            // not a name this store writes
        }
    }
}

}  // namespace

Preferences::~Preferences() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

void Preferences::setFolder(const std::filesystem::path& folder) {
    // The old folder gets every change made for it before the new one is read.
    flush();
    Values loaded = folder.empty() ? Values{} : load(folder);
    {
        std::lock_guard lock(mutex_);
        folder_ = folder;
        values_ = std::move(loaded);
    }
    if (!folder.empty()) removeStaleTemps(folder);
}

Preferences::Values Preferences::load(const fs::path& folder) const {
    const fs::path file = folder / kFileName;
    try {
        if (std::optional<std::string> data = readFile(file)) return parse(*data);
    } catch (const Unreadable& e) {
        log_.error("preferences file \"" + file.string() + "\" is unreadable (" + e.what() +
                   "); starting empty");
    }
    return {};
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    const std::string* value =
        it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void Preferences::setInt(std::string_view key, int value) {
    set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Preferences::set(std::string_view key, Entry value) {
    {
        std::lock_guard lock(mutex_);
        values_.insert_or_assign(std::string(key), std::move(value));
        if (folder_.empty()) return;
        changed_ = true;
    }
    if (!writer_.joinable()) writer_ = std::thread(&Preferences::writeLoop, this);
    wake_.notify_one();
}

void Preferences::flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !changed_ && !writing_; });
    }
    reportFailures();
}

void Preferences::reportFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        failures.swap(failures_);
    }
    for (const std::string& line : failures) log_.error(line);
}

// Each round writes the state as it stands when the round begins: changes made while a write
// runs wait for the next round and coalesce into it.
void Preferences::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return changed_ || stopping_; });
        if (!changed_) return;
        changed_ = false;
        writing_ = true;
        const std::string data = serialize(values_);
        const fs::path folder = folder_;
        lock.unlock();
        std::string failure;
        try {
            writeStore(folder, data);
        } catch (const WriteFailed& e) {
            failure = "preferences file \"" + (folder / kFileName).string() + "\" not written (" +
                      e.what() + ")";
        }
        lock.lock();
        writing_ = false;
        if (!failure.empty()) failures_.push_back(std::move(failure));
        idle_.notify_all();
    }
}

std::string Preferences::serialize(const Values& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        const std::string* text = std::get_if<std::string>(&value);
        out += text ? "s " : "i ";
        appendEscaped(out, key);
        out += ' ';
        if (text)
            appendEscaped(out, *text);
        else
            out += std::to_string(std::get<int>(value));
        out += '\n';
    }
    const std::string checksum = hex64(fnv1a(out));
    out += std::string(kTrailer) + " " + std::to_string(values.size()) + " " + checksum + "\n";
    return out;
}

Preferences::Values Preferences::parse(std::string_view data) {
    if (data.empty() || data.back() != '\n') throw Unreadable("truncated");
    // The last line is the trailer; rfind gives npos for a one-line file, and npos + 1 is 0.
    const size_t trailerStart = data.rfind('\n', data.size() - 2) + 1;
    const std::string_view body = data.substr(0, trailerStart);
    const std::vector<std::string> trailer =
        split(data.substr(trailerStart, data.size() - 1 - trailerStart), " ");
    if (trailer.size() != 3 || trailer[0] != kTrailer) throw Unreadable("truncated");
    if (trailer[2] != hex64(fnv1a(body))) throw Unreadable("checksum mismatch");

    std::vector<std::string> lines = split(body, "\n");
    lines.pop_back();  // after the body's final newline
    if (lines.empty() || lines[0] != kHeader) throw Unreadable("unknown format or version");
    if (trailer[1] != std::to_string(lines.size() - 1)) throw Unreadable("wrong entry count");
    Values values;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i], " ");
        if (fields.size() != 3 || (fields[0] != "i" && fields[0] != "s"))
            throw Unreadable("malformed entry");
        Entry value = fields[0] == "s" ? Entry(unescape(fields[2])) : Entry(storedInt(fields[2]));
        if (!values.emplace(unescape(fields[1]), std::move(value)).second)
            throw Unreadable("duplicate key");
    }
    return values;
}

}  // namespace vz
