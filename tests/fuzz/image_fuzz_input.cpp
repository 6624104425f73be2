/*
 * Takes one input through two routes and compares them: decoded straight from memory, and written
 * to a file that an engine's texture loader reads. The folder and engine serve every run, so a run
 * must leave no texture behind for the next.
 */
#include "fuzz/image_fuzz_input.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/texture_loader.h"

namespace vzfuzz {

namespace {

namespace fs = std::filesystem;
using vz::TextureLoader;

constexpr int kMaxSide = 8192;  // the image decoder's limit

// mkdtemp writes the final name over the X's, so it needs a string it may change.
fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vz-image-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();  // no folder, no fuzzing
    return pattern;
}

// What a decode outcome must hold whatever the bytes.
void checkPixels(const vz::Pixels& p, std::vector<std::string>& faults) {
    if (p.error.empty() != (p.data != nullptr))
        faults.push_back("pixels and error: exactly one must be there");
    if (!p.data) return;
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide)
        faults.push_back("decoded size " + std::to_string(p.width) + " x " +
                         std::to_string(p.height) + " outside 1..8192");
    // The side limit alone would let through 8192 x 8192 x 4 bytes, or 256 MiB, so the byte count
    // has a check of its own.
    if (p.rgba().size() > TextureLoader::kMaxDecodedBytes)
        faults.push_back("decoded bytes past the cap");
}

}  // namespace

ImageFuzzInput::ImageFuzzInput()
    : folder_(makeTempFolder()), engine_(std::make_unique<vz::Engine>()) {}

ImageFuzzInput::~ImageFuzzInput() {
    // The engine goes before the folder whose files it loads.
    engine_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::vector<std::string> ImageFuzzInput::run(std::span<const uint8_t> bytes) {
    std::vector<std::string> faults;
    const auto pixels = TextureLoader::decode(bytes);
    checkPixels(*pixels, faults);

    // The space and the non-ASCII letters go into the URL as they are.
    const fs::path file = folder_ / "image 贴膜.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto request = engine_->textureLoader().load("file://" + file.string());
    // First the background work ends, then a frame hands over its result.
    engine_->textureLoader().waitIdle();
    engine_->step(0.02f);
    if (!request->isDone()) {
        faults.push_back("the load did not finish at the end of the frame");
    } else if ((request->texture() != nullptr) != (pixels->data != nullptr)) {
        faults.push_back("the load and the decode disagree: " + request->error() + " / " +
                         pixels->error);
    } else if (request->texture() && (request->texture()->width() != pixels->width ||
                                      request->texture()->height() != pixels->height)) {
        faults.push_back("the load and the decode give different sizes");
    }
    // The request keeps its texture in use, so it must go before collect.
    request.reset();
    engine_->assets().collect();
    if (engine_->assets().size() != 0) faults.push_back("a loaded texture outlived its request");
    return faults;
}

}  // namespace vzfuzz
