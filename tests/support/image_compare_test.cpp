// The image comparison the rendering tests rely on: tolerance, sizes, regions and the
// difference image.
#include "support/image_compare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_folder.h"

using ::testing::HasSubstr;

namespace {

// Members are in the byte order of the pixel data, so a braced colour reads as it is stored.
struct Rgba {
    uint8_t r, g, b, a;
};

vz::Pixels solid(int width, int height, Rgba colour) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return vztest::pixelsOf(width, height, rgba);
}

// A copy of image with the pixel at x, y (from the top-left) set to colour.
vz::Pixels withPixel(const vz::Pixels& image, int x, int y, Rgba colour) {
    // Works on a copy, so the tests can go on using the original image as the unchanged side of a
    // comparison.
    std::vector<uint8_t> rgba(image.rgba().begin(), image.rgba().end());
    size_t at = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    rgba[at] = colour.r;
    rgba[at + 1] = colour.g;
    rgba[at + 2] = colour.b;
    rgba[at + 3] = colour.a;
    return vztest::pixelsOf(image.width, image.height, rgba);
}

// Equal channels of 100 make the dim grey of a difference image easy to work out: 300 / 9 = 33.
const Rgba kGrey{100, 100, 100, 255};

TEST(ImageCompare, ToleranceDecidesWhatDiffers) {
    // A 2 x 2 grey image against one whose top-right pixel's blue is 10 higher.
    vz::Pixels a = solid(2, 2, kGrey);
    vz::Pixels b = withPixel(a, 1, 0, {100, 100, 110, 255});
    // One of four pixels differs, a fraction of exactly 0.25, so the limits 0.25 and 0.24 fall on
    // either side of the pass mark. In the last case a limit of 1.0 lets any number of pixels
    // differ.
    struct Case {
        int channel;
        double maxFraction;
        long long differing;
        bool within;
    } cases[] = {
        {10, 0.0, 0, true},  // a difference equal to the tolerance counts as equal
        {9, 0.0, 1, false},  // one past it differs
        {9, 0.25, 1, true},  // one of four pixels is allowed
        {9, 0.24, 1, false}, {0, 1.0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "channel " << c.channel << " fraction " << c.maxFraction);
        vztest::ImageDiff diff = vztest::compareImages(a, b, c.channel);
        EXPECT_EQ(diff.error, "");
        EXPECT_EQ(diff.compared, 4);
        EXPECT_EQ(diff.differing, c.differing);
        // The largest difference does not depend on the tolerance: it is 10 even in the first
        // case, where no pixel counts as differing.
        EXPECT_EQ(diff.maxDelta, 10);
        EXPECT_EQ(diff.within({c.channel, c.maxFraction}), c.within);
    }
}

// The colours are equal and only alpha differs, by 255, one more than the tolerance of 254. If
// alpha were left out, the count would be 0.
TEST(ImageCompare, AlphaCountsAsAChannel) {
    vz::Pixels a = solid(1, 1, kGrey);
    vz::Pixels b = solid(1, 1, {100, 100, 100, 0});
    EXPECT_EQ(vztest::compareImages(a, b, 254).differing, 1);
}

TEST(ImageCompare, ImagesThatCannotBeComparedNeverMatch) {
    vz::Pixels none;
    none.error = "no frame rendered";
    struct Case {
        vz::Pixels a, b;
        const char* error;
    } cases[] = {
        {solid(2, 2, kGrey), solid(2, 3, kGrey), "sizes differ: 2x2 and 2x3"},
        {solid(2, 2, kGrey), solid(3, 2, kGrey), "sizes differ: 2x2 and 3x2"},
        {solid(2, 2, kGrey), none, "no pixels: no frame rendered"},
        {vz::Pixels{}, solid(2, 2, kGrey), "no pixels"},
    };
    for (const Case& c : cases) {
        // Tolerance 255 and fraction 1.0 accept any pair that can be compared, so only the error
        // can make within() false. The cases cover a mismatch in height and in width, and missing
        // pixels on either side, with and without a reason of their own.
        vztest::ImageDiff diff = vztest::compareImages(c.a, c.b, 255);
        EXPECT_EQ(diff.error, c.error);
        EXPECT_FALSE(diff.within({255, 1.0})) << c.error;
    }
}

TEST(ImageCompare, RegionLimitsTheComparison) {
    // 4 x 2, the bottom-right pixel differs.
    vz::Pixels a = solid(4, 2, kGrey);
    vz::Pixels b = withPixel(a, 3, 1, {0, 0, 0, 255});
    // Columns 0 to 2 leave out the changed pixel in column 3.
    EXPECT_EQ(vztest::compareImages(a, b, 0, vztest::ImageRegion{0, 0, 3, 2}).differing, 0);
    // This region holds the pixels (2, 1) and (3, 1), and the second is the changed one.
    vztest::ImageDiff inside = vztest::compareImages(a, b, 0, vztest::ImageRegion{2, 1, 2, 1});
    EXPECT_EQ(inside.compared, 2);
    EXPECT_EQ(inside.differing, 1);

    // In turn: the right edge at 3 + 2 = 5 passes the width of 4, the width is zero, x is
    // negative, and y 2 is below the last row.
    for (vztest::ImageRegion outside :
         {vztest::ImageRegion{3, 0, 2, 1}, vztest::ImageRegion{0, 0, 0, 1},
          vztest::ImageRegion{-1, 0, 1, 1}, vztest::ImageRegion{0, 2, 1, 1}})
        EXPECT_THAT(vztest::compareImages(a, b, 0, outside).error,
                    HasSubstr("outside the 4x2 image"));
}

TEST(ImageCompare, CropTakesTheRegionsRowsAndRefusesOneOutside) {
    // 4 x 3, a marked pixel at (2, 1): the crop from (1, 1) has it at (1, 0).
    const Rgba mark{9, 8, 7, 255};
    vz::Pixels image = withPixel(solid(4, 3, kGrey), 2, 1, mark);
    vz::Pixels crop = vztest::cropImage(image, {1, 1, 3, 2});
    ASSERT_EQ(crop.error, "");
    ASSERT_EQ(crop.width, 3);
    ASSERT_EQ(crop.height, 2);
    // Compared whole and at tolerance 0, so a mark in the wrong place or a row taken from the
    // wrong offset would show.
    EXPECT_EQ(vztest::compareImages(crop, withPixel(solid(3, 2, kGrey), 1, 0, mark), 0).differing,
              0);
    // In turn: 2 + 3 = 5 passes the width of 4, 2 + 2 = 4 passes the height of 3, x is negative,
    // and the width is zero.
    for (vztest::ImageRegion outside :
         {vztest::ImageRegion{2, 0, 3, 1}, vztest::ImageRegion{0, 2, 1, 2},
          vztest::ImageRegion{-1, 0, 1, 1}, vztest::ImageRegion{0, 0, 0, 1}})
        EXPECT_EQ(vztest::cropImage(image, outside).error, "the region is not within the image");
}

TEST(ImageCompare, FailedMatchWritesTheDifferenceImage) {
    vztest::TempFolder folder("image_compare");
    vz::Pixels a = solid(3, 1, kGrey);
    // Only green changes, from 100 to 0, so the delta of 100 is well beyond the tolerance of 4
    // used below.
    vz::Pixels b = withPixel(a, 1, 0, {100, 0, 100, 255});
    std::filesystem::path diffPath = folder.path() / "diff.png";

    ::testing::AssertionResult result = vztest::imagesMatch(a, b, {4, 0.0}, diffPath);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("1 of 3 pixels differ"));
    EXPECT_THAT(result.message(), HasSubstr(diffPath.string()));

    // PNG is lossless, so the bytes read back can be compared exactly with the ones that were
    // drawn.
    vz::Pixels diff = vztest::loadImage(diffPath);
    ASSERT_EQ(diff.error, "");
    ASSERT_EQ(diff.width, 3);
    ASSERT_EQ(diff.height, 1);
    auto px = diff.rgba();
    // The differing pixel is red, the others a dim grey of the expected image.
    EXPECT_EQ((std::vector<int>{px[4], px[5], px[6]}), (std::vector<int>{128 + 50, 0, 0}));
    // The first pixel is equal in both images, so it shows the grey of 300 / 9 = 33.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{33, 33, 33}));

    // A tolerance of 100 equals the delta, so the same pair now matches, and a match must leave no
    // file behind.
    EXPECT_TRUE(vztest::imagesMatch(a, b, {100, 0.0}, folder.path() / "unused.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "unused.png"));
}

TEST(ImageCompare, LoadImageSaysWhyThereAreNoPixels) {
    vztest::TempFolder folder("image_compare");
    EXPECT_THAT(vztest::loadImage(folder.path() / "missing.png").error, HasSubstr("cannot open"));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before loadImage reads it.
    std::ofstream(folder.path() / "junk.png") << "not an image";
    vz::Pixels junk = vztest::loadImage(folder.path() / "junk.png");
    EXPECT_FALSE(junk.data);
    // Only checked for being non-empty, because this text comes from the decoder and not from
    // loadImage.
    EXPECT_NE(junk.error, "");
}

}  // namespace
