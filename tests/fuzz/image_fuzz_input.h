#pragma once
// One input of the image fuzzer: the bytes are decoded the way a texture load decodes a file,
// and written to a file and loaded through an engine's texture loader. The libFuzzer entry and
// the corpus replay test share it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz {
class Engine;
}

namespace vzfuzz {

class ImageFuzzInput {
  public:
    // Makes the folder in the temporary directory.
    ImageFuzzInput();
    // Removes it.
    ~ImageFuzzInput();
    ImageFuzzInput(const ImageFuzzInput&) = delete;
    ImageFuzzInput& operator=(const ImageFuzzInput&) = delete;

    // Broken promises of the decode path (pixels and error both or neither, a size past the
    // caps, a load that never finishes or disagrees with the decode); empty when there are none.
    // Memory faults are left to the sanitizers.
    std::vector<std::string> run(std::span<const uint8_t> bytes);

  private:
    std::filesystem::path folder_;
    std::unique_ptr<vz::Engine> engine_;
};

}  // namespace vzfuzz
