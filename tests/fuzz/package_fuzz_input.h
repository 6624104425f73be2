#pragma once
// One input of the package fuzzer, run through the whole load path: the bytes become a package
// file (.glb when they start with the GLB magic, else .gltf) in a folder of companion files its
// URIs may name; the document is read (every accessor, index list and image), the package is
// loaded, checked and every asset touched, and every scene is opened through the scene manager
// and stepped, drawn by the real renderer where one starts (with a camera added to a scene that
// has none). One viewer serves every input, as one serves a host's loads one after another. The
// libFuzzer entry and the corpus replay test share it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz {
class HostBridge;
class Viewer;
}  // namespace vz

namespace vzfuzz {

class PackageFuzzInput {
  public:
    // Makes the folder in the temporary directory and the viewer, with a headless renderer where
    // draw is set and one starts.
    explicit PackageFuzzInput(bool draw = true);
    // Removes it.
    ~PackageFuzzInput();
    PackageFuzzInput(const PackageFuzzInput&) = delete;
    PackageFuzzInput& operator=(const PackageFuzzInput&) = delete;

    // Broken promises of the load path (a reader's result that contradicts its contract, a load
    // that never finishes); empty when there are none. Memory faults and escaping exceptions are
    // left to the sanitizers and the caller.
    std::vector<std::string> run(std::span<const uint8_t> bytes);

    // The package folder. Its URIs may name "data.bin", "sub/data.bin", "image.png", a FIFO
    // "fifo", a link "link.bin" leading out of the folder, and "../outside.bin" beside it.
    const std::filesystem::path& folder() const { return folder_; }

    // Whether inputs are drawn; if not, why not.
    bool drawing() const { return rendererProblem_.empty(); }
    const std::string& rendererProblem() const { return rendererProblem_; }

  private:
    std::filesystem::path writePackage(std::span<const uint8_t> bytes) const;

    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::unique_ptr<vz::HostBridge> bridge_;
    std::unique_ptr<vz::Viewer> viewer_;
    std::string rendererProblem_;
};

}  // namespace vzfuzz
