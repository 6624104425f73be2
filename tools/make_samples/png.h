#pragma once
// A minimal PNG encoder for the samples' sprites: 8-bit RGB, stored (uncompressed) deflate.
#include <cstdint>
#include <vector>

namespace samples {

// rgb holds width x height pixels, three bytes each, rows from the top.
std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

}  // namespace samples
