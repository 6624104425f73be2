/*
 * Builds a PNG in memory: rows are prefixed with a filter byte, wrapped in an uncompressed zlib
 * stream and framed as chunks. Two checksums are involved, Adler-32 over the uncompressed rows and
 * CRC-32 over each chunk.
 */
#include "png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace samples {
namespace {

// Passing an earlier result as crc continues that checksum, because the inversion on entry undoes
// the one on exit.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Reducing at each step keeps both sums below 65521, so they fit 16 bits each. Empty data gives 1;
// the single byte 0x61 gives 0x00620062.
uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& body) {
    putBigEndian(out, static_cast<uint32_t>(body.size()));
    // Taken after the length field, since the CRC covers the type and body but not the length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    constexpr size_t kBlock = 65535;
    std::vector<uint8_t> out{0x78, 0x01};
    size_t pos = 0;
    // Runs at least once, so empty input still yields a final block. 70000 bytes make a block of
    // 65535 and a last one of 4465, whose length bytes are 71 11, then inverted 8E EE.
    do {
        const size_t n = std::min(kBlock, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

// The caller must supply width x height x 3 bytes. A 2 x 2 image becomes 14 scanline bytes: two
// rows of one filter byte and six colour bytes.
std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> scanlines;
    for (uint32_t y = 0; y < height; ++y) {
        scanlines.push_back(0);  // filter: none
        auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
        scanlines.insert(scanlines.end(), row, row + width * 3);
    }
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(scanlines));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace samples
