/*
 * Draws a small striped picture in memory, encodes it as PNG and writes it to disk, throwing if
 * the file can't be written.
 */
#include "wrap_image.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "png.h"

namespace samples {

void writeWrapImage(const std::filesystem::path& dir) {
    constexpr uint32_t kSize = 64;
    std::vector<uint8_t> rgb;
    rgb.reserve(kSize * kSize * 3);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            // Diagonal stripes, teal on white, so a wrapped piece is plainly not paint.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            // Bands are 8 pixels wide along x + y: sums 0 to 7 give teal, 8 to 15 white. The
            // pattern repeats every 16, which divides 64, so stripes meet when the image is tiled.
            rgb.insert(rgb.end(), {uint8_t(stripe ? 0 : 255), uint8_t(stripe ? 150 : 255),
                                   uint8_t(stripe ? 140 : 255)});
        }
    const std::vector<uint8_t> png = encodePng(kSize, kSize, rgb);
    const std::filesystem::path path = dir / "wrap.png";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A failed open also leaves the stream failed, so this test reports a missing directory too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace samples
