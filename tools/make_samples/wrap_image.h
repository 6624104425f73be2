#pragma once
// The sample wrap film image: what a host's wrap command loads from a file at run time.
#include <filesystem>

namespace samples {

// Writes <dir>/wrap.png, a 64 x 64 two-colour stripe pattern.
void writeWrapImage(const std::filesystem::path& dir);

}  // namespace samples
