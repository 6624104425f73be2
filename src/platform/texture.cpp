#include "platform/texture.h"

#include <climits>
#include <cstring>

// The decoder is compiled here, limited to the formats glTF allows and to sizes that fit memory.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vz {

namespace {

// The decoder trusts two things a malformed file can break; both are checked before it runs.

// A JPEG Huffman table of more than 256 codes overruns the decoder's tables. Walks the markers
// as the decoder reads them (fill bytes, entropy-coded data up to the next marker, tables that
// run past their segment), so every table it would build is seen here first.
bool jpegTablesFit(std::span<const uint8_t> b) {
    size_t i = 2;
    auto at = [&](size_t k) -> unsigned { return k < b.size() ? b[k] : 0; };
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) {  // resynchronise, as the decoder does before the frame header
            ++i;
            continue;
        }
        while (i < b.size() && b[i] == 0xFF) ++i;
        const unsigned marker = at(i++);
        if (marker == 0xD9) return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const size_t length = at(i) << 8 | at(i + 1);
        if (marker == 0xC4) {
            size_t pos = i + 2;
            for (long left = long(length) - 2; left > 0;) {
                if (at(pos++) >> 4 > 1) return true;  // the decoder stops at a bad header
                size_t codes = 0;
                for (int k = 0; k < 16; ++k) codes += at(pos++);
                if (codes > 256) return false;
                pos += codes;
                left -= 17 + long(codes);
            }
        }
        i += length;
        if (marker == 0xDA)  // entropy-coded data: up to the next marker other than a restart
            while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0 && b[i + 1] != 0xFF &&
                                         (b[i + 1] < 0xD0 || b[i + 1] > 0xD7)))
                ++i;
    }
    return true;
}

// A PNG whose first image data chunk is empty makes the decoder copy into no buffer.
bool pngFirstDataChunkFilled(std::span<const uint8_t> b) {
    for (size_t i = 8; i + 8 <= b.size();) {
        const size_t length =
            size_t(b[i]) << 24 | size_t(b[i + 1]) << 16 | b[i + 2] << 8 | b[i + 3];
        if (std::memcmp(&b[i + 4], "IDAT", 4) == 0) return length > 0;
        if (length > b.size() - i - 8) break;
        i += length + 12;
    }
    return true;
}

// Why the bytes must not reach the decoder; nullptr when they may.
const char* unsafeImage(std::span<const uint8_t> b) {
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8 && !jpegTablesFit(b))
        return "Huffman table of more than 256 codes";
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && !pngFirstDataChunkFilled(b))
        return "empty image data chunk";
    return nullptr;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromEncoded(std::string name, Source source) {
    return std::make_shared<Texture>(Key{}, std::move(name), std::move(source));
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>(Key{}, std::move(name), nullptr);
    std::call_once(t->once_, [&] {
        if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) {
            t->width_ = width;
            t->height_ = height;
            t->pixels_ = std::move(rgba);
        } else {
            t->error_ = "texture \"" + t->name_ + "\": pixels do not match the size";
        }
        t->done_.store(true, std::memory_order_release);
    });
    return t;
}

Texture::Texture(Key, std::string name, Source source)
    : name_(std::move(name)), source_(std::move(source)) {}

bool Texture::decode() const {
    std::call_once(once_, [this] { decodeOnce(); });
    return error_.empty();
}

std::span<const uint8_t> Texture::pixels() const {
    decode();
    return pixels_;
}

void Texture::decodeOnce() const {
    const std::string where = "texture \"" + name_ + "\": ";
    gltf::Bytes bytes;
    if (source_)
        bytes = source_();
    else
        bytes.error = "no image";
    if (!bytes.ok()) {
        error_ = where + bytes.error;
    } else if (bytes.data.empty() || bytes.data.size() > size_t(INT_MAX)) {
        error_ = where + "image of " + std::to_string(bytes.data.size()) + " bytes";
    } else if (const char* why = unsafeImage(bytes.data)) {
        error_ = where + "cannot decode image: " + why;
    } else {
        int w = 0, h = 0, channels = 0;
        stbi_uc* rgba =
            stbi_load_from_memory(bytes.data.data(), int(bytes.data.size()), &w, &h, &channels, 4);
        if (rgba) {
            width_ = w;
            height_ = h;
            pixels_.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
            stbi_image_free(rgba);
        } else {
            const char* why = stbi_failure_reason();
            error_ = where + "cannot decode image: " + (why ? why : "corrupt data");
        }
    }
    done_.store(true, std::memory_order_release);
}

}  // namespace vz
