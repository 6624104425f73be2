// Writing frames as PNG files: what goes in comes back, and every failure is a returned text.
#include "render/Snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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
    // Noise does not compress: many output blocks, each appended as it comes.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(641 * 359 * 4);
    for (uint8_t& b : noise) b = uint8_t(random());
    vz::Pixels big = vztest::pixelsOf(641, 359, noise);
    ASSERT_EQ(vz::writePng(big, folder.path() / "noise.png"), "");
    EXPECT_TRUE(std::ranges::equal(vztest::loadImage(folder.path() / "noise.png").rgba(), noise));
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

// Frames handed to the writer thread: each file holds its own frame even though the next
// frames are asked for before the first is written, and failures come back from finish().
TEST(Snapshot, WriterThreadWritesEveryFrameAndReportsFailures) {
    vztest::TempFolder folder("snapshot");
    std::vector<std::string> failures;
    {
        vz::PngWriter writer;
        for (int i = 1; i <= 3; ++i)
            writer.write(gradient(i, 2), folder.path() / (std::to_string(i) + ".png"));
        writer.write(vz::Pixels{}, folder.path() / "none.png");
        writer.write(gradient(2, 2), folder.path() / "missing" / "x.png");
        failures = writer.finish();
        EXPECT_THAT(writer.finish(), ::testing::IsEmpty());  // reported once
        writer.write(gradient(4, 4), folder.path() / "last.png");
    }  // the writer's end waits for what is queued
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], "no pixels");
    EXPECT_THAT(failures[1], StartsWith("cannot write "));
    for (int i = 1; i <= 3; ++i) {
        vz::Pixels back = vztest::loadImage(folder.path() / (std::to_string(i) + ".png"));
        EXPECT_TRUE(std::ranges::equal(back.rgba(), gradient(i, 2).rgba())) << i;
    }
    EXPECT_EQ(vztest::loadImage(folder.path() / "last.png").width, 4);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.png"));
}

// One outcome per file, in the order asked, for callers that report each where it was asked.
TEST(Snapshot, WriterGivesEachFilesOutcomeInOrder) {
    vztest::TempFolder folder("snapshot");
    vz::PngWriter writer;
    writer.write(gradient(2, 2), folder.path() / "missing" / "x.png");
    writer.write(gradient(2, 2), folder.path() / "written.png");
    writer.write(vz::Pixels{}, folder.path() / "none.png");
    auto outcomes = writer.finishEach();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_THAT(outcomes[0], StartsWith("cannot write "));
    EXPECT_EQ(outcomes[1], "");
    EXPECT_EQ(outcomes[2], "no pixels");
    EXPECT_THAT(writer.finishEach(), ::testing::IsEmpty());
}

}  // namespace
