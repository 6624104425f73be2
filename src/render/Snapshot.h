#pragma once
// Frames as image files: a rendered frame written out as a PNG.
#include <filesystem>
#include <string>

#include "platform/texture.h"

namespace vz {

// Writes pixels (RGBA8, rows top to bottom) to path as a PNG. Returns why it could not (no
// pixels, a bad size, a file that cannot be written); empty on success. Never throws.
std::string writePng(const Pixels& pixels, const std::filesystem::path& path);

}  // namespace vz
