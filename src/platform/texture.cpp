#include "platform/texture.h"

#include <climits>
#include <cstring>

// The decoder is compiled here, limited to the formats glTF allows and to sizes that fit memory.
// Its integer arithmetic may overflow on hostile images (it only yields wrong pixels): make that
// wrap by definition rather than leave it undefined.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("signed-integer-overflow"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC optimize("wrapv")
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace vz {

namespace {

// What a malformed file could make the decoder do wrong is checked before it runs.

// The JPEG decoder builds Huffman tables without bounding their size (more than 256 codes
// overrun them, and a 256th code reads as "no code" in its lookup, which then indexes before the
// table), and decodes a scan with tables never defined (uninitialised memory). No real file needs
// either: an AC table holds at most 226 symbols. The walk follows the markers as the decoder
// reads them (fill bytes, entropy-coded data up to the next marker, tables that run past their
// segment), so every table and scan it would use is seen here first.
class JpegCheck {
  public:
    explicit JpegCheck(std::span<const uint8_t> bytes) : b_(bytes) {}

    const char* problem() {
        for (size_t i = 0; i + 1 < b_.size();) {
            if (b_[i] != 0xFF) {  // resynchronise: the decoder does so before the frame header
                ++i;
                continue;
            }
            while (i < b_.size() && b_[i] == 0xFF) ++i;
            const unsigned marker = at(i++);
            if (marker == 0xD9) break;
            if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
            if (marker == 0xC2) progressive_ = true;
            if (marker == 0xC4 && !tables(i + 2, long(length(i)) - 2))
                return "Huffman table of more than 255 codes";
            if (marker == 0xDA && !scanTablesDefined(i + 2))
                return "scan uses an undefined Huffman table";
            i += length(i);
            if (marker == 0xDA) i = nextMarker(i);
        }
        return nullptr;
    }

  private:
    unsigned at(size_t k) const { return k < b_.size() ? b_[k] : 0; }
    size_t length(size_t k) const { return at(k) << 8 | at(k + 1); }

    bool tables(size_t pos, long left) {
        while (left > 0) {
            const unsigned kind = at(pos++);
            if (kind >> 4 > 1 || (kind & 15) > 3) return true;  // the decoder stops here
            size_t codes = 0;
            for (int k = 0; k < 16; ++k) codes += at(pos++);
            if (codes > 255) return false;
            defined_[kind >> 4][kind & 15] = true;
            pos += codes;
            left -= 17 + long(codes);
        }
        return true;
    }

    // DC tables serve sequential scans and first DC scans, AC tables every scan but DC ones of
    // progressive images.
    bool scanTablesDefined(size_t pos) const {
        const unsigned components = at(pos);
        const unsigned spectralStart = at(pos + 1 + 2 * components);
        const unsigned refinement = at(pos + 3 + 2 * components) >> 4;
        const bool dc = spectralStart == 0 && (!progressive_ || refinement == 0);
        const bool ac = !progressive_ || spectralStart > 0;
        for (unsigned c = 0; c < components; ++c) {
            const unsigned selectors = at(pos + 2 + 2 * c);
            if ((selectors >> 4) > 3 || (selectors & 15) > 3) return true;  // refused anyway
            if ((dc && !defined_[0][selectors >> 4]) || (ac && !defined_[1][selectors & 15]))
                return false;
        }
        return true;
    }

    // Entropy-coded data ends at the first marker other than a restart.
    size_t nextMarker(size_t i) const {
        while (i + 1 < b_.size() && !(b_[i] == 0xFF && b_[i + 1] != 0 && b_[i + 1] != 0xFF &&
                                      (b_[i + 1] < 0xD0 || b_[i + 1] > 0xD7)))
            ++i;
        return i;
    }

    std::span<const uint8_t> b_;
    bool progressive_ = false;
    bool defined_[2][4] = {};
};

// The PNG decoder reserves a chunk's declared length before reading it, and copies an empty first
// image data chunk into no buffer: chunks must fit the file, the first IDAT must hold data.
const char* pngChunksProblem(std::span<const uint8_t> b) {
    bool dataSeen = false;
    for (size_t i = 8; i + 8 <= b.size();) {
        const size_t length =
            size_t(b[i]) << 24 | size_t(b[i + 1]) << 16 | size_t(b[i + 2]) << 8 | b[i + 3];
        if (length > b.size() - i - 8) return "chunk longer than the file";
        if (std::memcmp(&b[i + 4], "IDAT", 4) == 0) {
            if (!dataSeen && length == 0) return "empty image data chunk";
            dataSeen = true;
        }
        i += 8 + length + 4;
    }
    return nullptr;
}

// Why the bytes must not reach the decoder; nullptr when they may.
const char* unsafeImage(std::span<const uint8_t> b) {
    // The JPEG decoder takes anything that starts with a marker, fill bytes included.
    if (!b.empty() && b[0] == 0xFF) return JpegCheck(b).problem();
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P') return pngChunksProblem(b);
    return nullptr;
}

std::shared_ptr<Pixels> failed(std::string why) {
    auto pixels = std::make_shared<Pixels>();
    pixels->error = std::move(why);
    return pixels;
}

// Why the bytes must not or cannot be decoded; empty when they can, then w and h hold the size
// their header gives.
std::string imageProblem(std::span<const uint8_t> bytes, int& w, int& h) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX))
        return "image of " + std::to_string(bytes.size()) + " bytes";
    const char* why = unsafeImage(bytes);
    int channels = 0;
    if (!why && !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels))
        why = stbi_failure_reason();
    return why ? std::string("cannot decode image: ") + why : std::string();
}

}  // namespace

std::shared_ptr<const Pixels> Texture::decodeImage(std::span<const uint8_t> bytes,
                                                   const Admit& admit) {
    int w = 0, h = 0;
    if (std::string why = imageProblem(bytes, w, h); !why.empty()) return failed(why);
    const size_t size = size_t(w) * size_t(h) * 4;
    if (admit)
        if (std::string why = admit(size); !why.empty()) return failed(why);
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) {
        const char* why = stbi_failure_reason();
        return failed(std::string("cannot decode image: ") + (why ? why : "corrupt data"));
    }
    // The decoder's buffer is kept as it is: a copy would double the peak for large images.
    auto pixels = std::make_shared<Pixels>();
    pixels->width = w;
    pixels->height = h;
    pixels->data = std::shared_ptr<const uint8_t[]>(rgba, stbi_image_free);
    return pixels;
}

std::shared_ptr<Texture> Texture::fromEncoded(std::string name, Source source) {
    return fromPixelSource(std::move(name), [source = std::move(source)] {
        Encoded bytes = source();
        return bytes.ok() ? decodeImage(bytes.data) : failed(bytes.error);
    });
}

std::shared_ptr<Texture> Texture::fromPixelSource(std::string name, PixelSource source) {
    return std::make_shared<Texture>(Key{}, std::move(name), std::move(source));
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>(Key{}, std::move(name), nullptr);
    std::call_once(t->once_, [&] {
        if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) {
            auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
            auto pixels = std::make_shared<Pixels>();
            pixels->width = width;
            pixels->height = height;
            pixels->data = std::shared_ptr<const uint8_t[]>(owner, owner->data());
            t->settle(std::move(pixels));
        } else {
            t->settle(failed("pixels do not match the size"));
        }
    });
    return t;
}

Texture::Texture(Key, std::string name, PixelSource source)
    : name_(std::move(name)), source_(std::move(source)) {}

bool Texture::decode() const {
    std::call_once(once_, [this] { settle(source_ ? source_() : failed("no image")); });
    return pixels_->error.empty();
}

std::span<const uint8_t> Texture::pixels() const {
    decode();
    return pixels_->rgba();
}

std::string Texture::error() const {
    if (!decoded() || pixels_->error.empty()) return {};
    return "texture \"" + name_ + "\": " + pixels_->error;
}

void Texture::settle(std::shared_ptr<const Pixels> pixels) const {
    pixels_ = pixels ? std::move(pixels) : failed("no image");
    done_.store(true, std::memory_order_release);
}

}  // namespace vz
