#include "render/Snapshot.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace vz {

namespace {

using Bytes = std::vector<unsigned char>;

void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string checkPixels(const Pixels& pixels) {
    if (!pixels.error.empty()) return "no pixels: " + pixels.error;
    if (!pixels.data) return "no pixels";
    // stb takes the row stride as an int.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > INT_MAX / 4)
        return "bad image size " + std::to_string(pixels.width) + "x" +
               std::to_string(pixels.height);
    return {};
}

}  // namespace

std::string writePng(const Pixels& pixels, const std::filesystem::path& path) {
    if (std::string error = checkPixels(pixels); !error.empty()) return error;
    // Encoding to memory first lets a failed write say why, which stb's own file writer cannot.
    Bytes png;
    if (!stbi_write_png_to_func(appendTo, &png, pixels.width, pixels.height, 4, pixels.data.get(),
                                pixels.width * 4))
        return "cannot encode " + path.string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (file) file.close();
    if (!file) return "cannot write " + path.string() + ": " + std::strerror(errno);
    return {};
}

}  // namespace vz
