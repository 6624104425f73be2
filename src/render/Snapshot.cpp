#include "render/Snapshot.h"

#include <png.h>

#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <new>
#include <utility>

namespace vz {

namespace {

std::string checkPixels(const Pixels& pixels) {
    if (!pixels.error.empty()) return "no pixels: " + pixels.error;
    if (!pixels.data) return "no pixels";
    // The encoder takes sizes as 31-bit values and the row length in bytes as a size.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > INT_MAX / 4)
        return "bad image size " + std::to_string(pixels.width) + "x" +
               std::to_string(pixels.height);
    return {};
}

// The encoder reports a failure by a long jump out of its calls: nothing between the jump and
// its target may need destroying, so the callbacks catch what they throw and jump instead.
void appendBytes(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

[[noreturn]] void failEncoding(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Level 1 with the Sub filter on every row: a full-HD frame encodes in about a tenth of the time
// the adaptive filters with level 6 take, for files about a half larger; snapshots are for
// comparing and looking at, not for shipping.
bool encodeRows(const Pixels& pixels, std::vector<uint8_t>& out) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failEncoding, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const size_t stride = size_t(pixels.width) * 4;
    const uint8_t* row = pixels.data.get();
    for (int y = 0; y < pixels.height; ++y, row += stride)
        png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string encodePng(const Pixels& pixels, std::vector<uint8_t>& out) {
    out.clear();
    if (std::string error = checkPixels(pixels); !error.empty()) return error;
    if (!encodeRows(pixels, out)) return "cannot encode the image";
    return {};
}

std::string writePng(const Pixels& pixels, const std::filesystem::path& path) {
    if (std::string error = checkPixels(pixels); !error.empty()) return error;
    // Encoding to memory first lets a failed write say why, which a file writer cannot.
    std::vector<uint8_t> png;
    if (!encodeRows(pixels, png)) return "cannot encode " + path.string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (file) file.close();
    if (!file) return "cannot write " + path.string() + ": " + std::strerror(errno);
    return {};
}

// ---- PngWriter ----

PngWriter::PngWriter() : worker_([this] { run(); }) {}

PngWriter::~PngWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void PngWriter::write(Pixels pixels, std::filesystem::path path) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(pixels), std::move(path)});
    }
    wake_.notify_one();
}

std::vector<std::string> PngWriter::finish() {
    std::vector<std::string> failures = finishEach();
    std::erase_if(failures, [](const std::string& f) { return f.empty(); });
    return failures;
}

std::vector<std::string> PngWriter::finishEach() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    return std::exchange(outcomes_, {});
}

void PngWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything asked is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error = writePng(job.pixels, job.path);
        job = {};  // the pixels go before the lock is taken again
        lock.lock();
        busy_ = false;
        outcomes_.push_back(std::move(error));
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace vz
