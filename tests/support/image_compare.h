#pragma once
// Comparing rendered images: a per-channel tolerance and a largest share of pixels that may
// differ beyond it, over the whole image or a region, with a difference PNG to look at when a
// comparison fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace vztest {

struct ImageTolerance {
    int channel = 0;           // largest difference in any of R, G, B, A still counted as equal
    double maxFraction = 0.0;  // share of compared pixels allowed to differ beyond channel
};

// Pixels from the top-left corner, rows top to bottom as in vz::Pixels.
struct ImageRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ImageDiff {
    std::string error;  // why the images cannot be compared (no pixels, sizes, region)
    long long compared = 0;
    long long differing = 0;  // pixels with a channel beyond the tolerance
    int maxDelta = 0;         // largest channel difference seen

    double fraction() const { return compared ? double(differing) / double(compared) : 0.0; }
    bool within(const ImageTolerance& tolerance) const {
        return error.empty() && fraction() <= tolerance.maxFraction;
    }
    std::string describe() const;
};

// Compares a and b, which must be the same size, over region (the whole image without one).
ImageDiff compareImages(const vz::Pixels& a, const vz::Pixels& b, int channelTolerance,
                        const std::optional<ImageRegion>& region = {});

// Writes a PNG the size of a and b: pixels differing beyond channelTolerance inside region in
// red (brighter for larger differences), every other pixel a dim grey copy of a. Returns why it
// could not; empty on success.
std::string writeDifferenceImage(const vz::Pixels& a, const vz::Pixels& b, int channelTolerance,
                                 const std::filesystem::path& path,
                                 const std::optional<ImageRegion>& region = {});

// Pixels holding rgba (width x height x 4 bytes, rows top to bottom).
vz::Pixels pixelsOf(int width, int height, const std::vector<uint8_t>& rgba);

// The pixels of region, which must lie within image (no pixels, with an error, otherwise).
vz::Pixels cropImage(const vz::Pixels& image, const ImageRegion& region);

// Decodes a PNG or JPEG file; the error says why there are no pixels.
vz::Pixels loadImage(const std::filesystem::path& path);

// Passes when actual matches expected within tolerance; otherwise writes the difference image
// to diffPath and names it in the failure message.
::testing::AssertionResult imagesMatch(const vz::Pixels& expected, const vz::Pixels& actual,
                                       const ImageTolerance& tolerance,
                                       const std::filesystem::path& diffPath,
                                       const std::optional<ImageRegion>& region = {});

}  // namespace vztest
