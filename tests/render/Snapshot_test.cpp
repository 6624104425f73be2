// Writing frames as PNG files: what goes in comes back, and every failure is a returned text.
#include "render/Snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/image_compare.h"
#include "support/temp_folder.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

vz::Pixels gradient(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7);
    return vztest::pixelsOf(width, height, rgba);
}

TEST(Snapshot, WrittenPixelsReadBackUnchanged) {
    vztest::TempFolder folder("snapshot");
    vz::Pixels image = gradient(5, 3);
    ASSERT_EQ(vz::writePng(image, folder.path() / "frame.png"), "");
    vz::Pixels back = vztest::loadImage(folder.path() / "frame.png");
    ASSERT_EQ(back.error, "");
    EXPECT_TRUE(std::ranges::equal(back.rgba(), image.rgba()));
    // An existing file is replaced.
    ASSERT_EQ(vz::writePng(gradient(2, 2), folder.path() / "frame.png"), "");
    EXPECT_EQ(vztest::loadImage(folder.path() / "frame.png").width, 2);
}

TEST(Snapshot, FailuresAreReturnedAndWriteNothing) {
    vztest::TempFolder folder("snapshot");
    vz::Pixels failed;
    failed.error = "no frame rendered";
    vz::Pixels zero = gradient(2, 2);
    zero.width = 0;
    struct Case {
        vz::Pixels pixels;
        std::filesystem::path path;
        std::string error;
    } cases[] = {
        {failed, folder.path() / "a.png", "no pixels: no frame rendered"},
        {vz::Pixels{}, folder.path() / "b.png", "no pixels"},
        {zero, folder.path() / "c.png", "bad image size 0x2"},
        {gradient(2, 2), folder.path() / "missing" / "d.png",
         "cannot write " + (folder.path() / "missing" / "d.png").string() + ":"},
        {gradient(2, 2), folder.path(), "cannot write " + folder.path().string() + ":"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(vz::writePng(c.pixels, c.path), StartsWith(c.error));
        if (c.path != folder.path()) {
            EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
        }
    }
}

}  // namespace
