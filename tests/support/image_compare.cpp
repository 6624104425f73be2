/*
 * Measures how far two RGBA images differ and turns the result into counts, a difference PNG or a
 * gtest result. Comparing and drawing both go through prepare, which checks the pixels, sizes and
 * region, and then through forEachPixel, which hands a callback each pixel's offset and delta;
 * with the same tolerance and region, the red pixels are therefore the counted ones. Errors travel
 * as strings, empty meaning success. imagesMatch compares first and draws only when the pixels,
 * not the inputs, are at fault.
 */
#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/Snapshot.h"

namespace vztest {

namespace {

std::string sizeText(const vz::Pixels& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height);
}

// Missing pixels are reported before a size mismatch, so an image's own error is the one the
// caller sees.
std::string checkPair(const vz::Pixels& a, const vz::Pixels& b) {
    for (const vz::Pixels* p : {&a, &b})
        if (!p->data) return "no pixels" + (p->error.empty() ? "" : ": " + p->error);
    if (a.width != b.width || a.height != b.height)
        return "sizes differ: " + sizeText(a) + " and " + sizeText(b);
    return {};
}

// The region to compare, or an error when it does not lie inside the image.
std::string resolveRegion(const vz::Pixels& image, const std::optional<ImageRegion>& wanted,
                          ImageRegion& out) {
    // The default region goes through the same check, so an image of zero width or height is an
    // error and not a comparison of no pixels.
    out = wanted.value_or(ImageRegion{0, 0, image.width, image.height});
    // A region may end exactly on the edge: in an image 4 wide, x 2 with width 2 fits and x 3 with
    // width 2 does not. Empty regions are refused because fraction() is 0.0 when nothing was
    // compared, which would pass as a match.
    bool inside = out.x >= 0 && out.y >= 0 && out.width > 0 && out.height > 0 &&
                  out.x + out.width <= image.width && out.y + out.height <= image.height;
    if (inside) return {};
    return "region " + std::to_string(out.x) + "," + std::to_string(out.y) + " " +
           std::to_string(out.width) + "x" + std::to_string(out.height) + " outside the " +
           sizeText(image) + " image";
}

// The delta is the largest single channel difference, not a sum: (100, 100, 100, 255) against
// (100, 0, 110, 255) gives 100.
int pixelDelta(const uint8_t* a, const uint8_t* b) {
    int delta = 0;
    for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(int(a[c]) - int(b[c])));
    return delta;
}

// Calls visit(offset, delta) for every pixel of region, offset being its first byte.
template <typename Visit>
void forEachPixel(const vz::Pixels& a, const vz::Pixels& b, const ImageRegion& region,
                  Visit visit) {
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            // One offset serves both images because checkPair has already required equal sizes. In
            // an image 4 wide, the pixel at (1, 1) starts at byte (1 * 4 + 1) * 4 = 20.
            size_t offset = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
            visit(offset, pixelDelta(a.data.get() + offset, b.data.get() + offset));
        }
    }
}

// Validates the pair and the region; the error of the comparison when they do not fit.
std::string prepare(const vz::Pixels& a, const vz::Pixels& b,
                    const std::optional<ImageRegion>& wanted, ImageRegion& region) {
    // The pair comes first: the region is measured against a alone, which holds for b only once
    // the sizes are known to be equal.
    if (std::string error = checkPair(a, b); !error.empty()) return error;
    return resolveRegion(a, wanted, region);
}

}  // namespace

std::string ImageDiff::describe() const {
    if (!error.empty()) return error;
    return std::to_string(differing) + " of " + std::to_string(compared) +
           " pixels differ (largest channel difference " + std::to_string(maxDelta) + ")";
}

ImageDiff compareImages(const vz::Pixels& a, const vz::Pixels& b, int channelTolerance,
                        const std::optional<ImageRegion>& wanted) {
    ImageDiff diff;
    ImageRegion region;
    diff.error = prepare(a, b, wanted, region);
    // The counts are still zero here, and the error alone makes within() false.
    if (!diff.error.empty()) return diff;
    forEachPixel(a, b, region, [&](size_t, int delta) {
        ++diff.compared;
        // The maximum includes pixels inside the tolerance, so it can be above zero while
        // differing stays 0.
        diff.maxDelta = std::max(diff.maxDelta, delta);
        if (delta > channelTolerance) ++diff.differing;
    });
    return diff;
}

std::string writeDifferenceImage(const vz::Pixels& a, const vz::Pixels& b, int channelTolerance,
                                 const std::filesystem::path& path,
                                 const std::optional<ImageRegion>& wanted) {
    ImageRegion region;
    if (std::string error = prepare(a, b, wanted, region); !error.empty()) return error;
    // Sized for the whole image even when a region is given, so the offsets from forEachPixel
    // index it directly.
    std::vector<uint8_t> out(size_t(a.width) * size_t(a.height) * 4);
    const uint8_t* src = a.data.get();
    for (size_t i = 0; i < out.size(); i += 4) {
        // A third of the channel average: 100, 100, 100 becomes 300 / 9 = 33. The result is at
        // most 765 / 9 = 85, darker than the weakest red of 128.
        uint8_t grey = uint8_t((src[i] + src[i + 1] + src[i + 2]) / 9);
        std::fill_n(out.begin() + i, 3, grey);
        // Opaque whatever the alpha of a, so that transparent pixels can be seen too.
        out[i + 3] = 255;
    }
    forEachPixel(a, b, region, [&](size_t offset, int delta) {
        if (delta <= channelTolerance) return;
        // A delta of 100 gives 128 + 50 = 178, and the largest, 255, gives 128 + 127 = 255, which
        // still fits the byte. This pass must follow the grey one, whose pixels it overwrites.
        const uint8_t red[4] = {uint8_t(128 + delta / 2), 0, 0, 255};
        std::copy(red, red + 4, out.begin() + offset);
    });
    vz::Pixels image = pixelsOf(a.width, a.height, out);
    return vz::writePng(image, path);
}

// Copies the bytes, so the result does not depend on the vector's lifetime. The size is not
// checked against width and height; the caller must pass width * height * 4 bytes.
vz::Pixels pixelsOf(int width, int height, const std::vector<uint8_t>& rgba) {
    std::shared_ptr<uint8_t[]> data(new uint8_t[rgba.size()]);
    std::copy(rgba.begin(), rgba.end(), data.get());
    vz::Pixels p;
    p.width = width;
    p.height = height;
    p.data = std::move(data);
    return p;
}

vz::Pixels cropImage(const vz::Pixels& image, const ImageRegion& r) {
    if (!image.data || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
        r.x + r.width > image.width || r.y + r.height > image.height) {
        vz::Pixels none;
        none.error = "the region is not within the image";
        return none;
    }
    std::vector<uint8_t> rgba(size_t(r.width) * size_t(r.height) * 4);
    // Source rows are image.width pixels apart, while the crop's rows are packed, so each row is
    // copied on its own. Cropping 3 x 2 from (1, 1) of an image 4 wide copies 12 bytes from offset
    // 20, then 12 from offset 36.
    for (int row = 0; row < r.height; ++row) {
        const uint8_t* from =
            image.data.get() + (size_t(r.y + row) * size_t(image.width) + size_t(r.x)) * 4;
        std::copy(from, from + size_t(r.width) * 4, &rgba[size_t(row) * size_t(r.width) * 4]);
    }
    return pixelsOf(r.width, r.height, rgba);
}

vz::Pixels loadImage(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        vz::Pixels none;
        none.error = "cannot open " + path.string();
        return none;
    }
    // Binary mode and the stream buffer iterator keep every byte as it is, including whitespace
    // that formatted reading would skip.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return *vz::Texture::decodeImage(bytes);
}

::testing::AssertionResult imagesMatch(const vz::Pixels& expected, const vz::Pixels& actual,
                                       const ImageTolerance& tolerance,
                                       const std::filesystem::path& diffPath,
                                       const std::optional<ImageRegion>& region) {
    ImageDiff diff = compareImages(expected, actual, tolerance.channel, region);
    if (diff.within(tolerance)) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << diff.describe();
    // No drawing is attempted here, since writeDifferenceImage would stop at the same error.
    if (!diff.error.empty()) return failure;
    // A failed write only adds its reason to the message; the pixel counts from describe() are
    // kept.
    std::string written =
        writeDifferenceImage(expected, actual, tolerance.channel, diffPath, region);
    if (written.empty()) return failure << "; difference image: " << diffPath.string();
    return failure << "; no difference image: " << written;
}

}  // namespace vztest
