/*
 * Turns short texts into images with a TextRaster and checks the glyphs, the handling of bad
 * UTF-8, the size limits, the cache and fonts that fail to load. A label comes back as a pointer
 * that is null when there is nothing to draw or no font, and fontError() then tells about the
 * font. The same text and size give the same pointer while the label is cached. Tests therefore
 * compare pointers to see whether a label was reused, and bytes() to see whether two labels look
 * alike.
 */
#include "render/TextRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using vz::Pixels;
using vz::TextRaster;

std::vector<uint8_t> bytes(const Pixels& p) {
    return {p.rgba().begin(), p.rgba().end()};
}

int coveredPixels(const Pixels& p) {
    int n = 0;
    // Starts at byte 3, the alpha of the first pixel, and steps by whole pixels; faint edge pixels
    // count too.
    for (size_t i = 3; i < p.rgba().size(); i += 4) n += p.rgba()[i] > 0;
    return n;
}

TEST(TextRasterTest, ChinesePlateTextRendersWithRealGlyphs) {
    TextRaster raster;
    auto plate = raster.label("京A·12345", 32);
    ASSERT_TRUE(plate) << raster.fontError();
    EXPECT_EQ(plate->height, 32);
    EXPECT_GT(plate->width, 3 * 32);  // eight glyphs, the digits half as wide as 京
    EXPECT_GT(coveredPixels(*plate), 0);
    for (size_t i = 0; i < plate->rgba().size(); i += 4)  // white: the tint comes at draw time
        ASSERT_EQ(plate->rgba()[i], 255);

    // A font without CJK would draw its missing-glyph box for every Chinese character.
    auto jing = raster.label("京", 32), missing = raster.label("\U0010FFFF", 32);
    // U+10FFFF is a Unicode noncharacter, so a font has no glyph of its own for it.
    ASSERT_TRUE(jing && missing);
    EXPECT_NE(bytes(*jing), bytes(*missing));
    EXPECT_GT(coveredPixels(*jing), 0);
}

TEST(TextRasterTest, IllFormedUtf8DrawsOneReplacementPerBadSequence) {
    struct Case {
        const char* name;
        std::string bad;
        std::string same;
    };
    // A bad sequence is the longest start of a valid character. E4 BA could still become one, so
    // both bytes share one replacement. C0 can start nothing, and A0 may not follow ED, so there
    // each byte gets its own. Some literals are split because "\xffb" would be read as one longer
    // hex escape.
    const Case cases[] = {
        {"stray byte",
         "a\xff"
         "b",
         "a\uFFFD"
         "b"},
        {"lone continuation", "\x80", "\uFFFD"},
        {"truncated at the end", "A\xe4\xba", "A\uFFFD"},
        {"truncated before ASCII",
         "\xe4\xba"
         "A",
         "\uFFFD"
         "A"},
        {"overlong", "\xc0\xaf", "\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid four bytes", "\xf0\x9f\x98\x80", "\U0001F600"},
    };
    TextRaster raster;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bad = raster.label(c.bad, 20), same = raster.label(c.same, 20);
        ASSERT_TRUE(bad && same) << raster.fontError();
        EXPECT_EQ(bad->width, same->width);
        EXPECT_EQ(bytes(*bad), bytes(*same));
    }
}

TEST(TextRasterTest, NothingToDrawGivesNoLabel) {
    TextRaster raster;
    EXPECT_FALSE(raster.label("", 20));
    EXPECT_FALSE(raster.label("A", 0));
    EXPECT_FALSE(raster.label("A", -5));
    // Refused requests must not take a place in the cache either.
    EXPECT_EQ(raster.cachedLabels(), 0u);
}

TEST(TextRasterTest, HugeSizesAndLongTextsStayWithinTheLimits) {
    // Only these two limits are set; the others keep their defaults.
    TextRaster raster(TextRaster::defaultFontPath, {.pixelSize = 64, .width = 300});
    auto tall = raster.label("A", 100000);
    ASSERT_TRUE(tall) << raster.fontError();
    EXPECT_EQ(tall->height, 64);
    auto wide = raster.label(std::string(5000, 'W'), 64);
    ASSERT_TRUE(wide);
    EXPECT_LE(wide->width, 300);
    EXPECT_GT(wide->width, 200);  // as many glyphs as fit, not none
}

TEST(TextRasterTest, AStaticLabelIsMadeOnceAndAChangingOneCannotFillTheCache) {
    // Room for four labels, far fewer than the fifty counter values that pass through below.
    TextRaster raster(TextRaster::defaultFontPath, {.labels = 4});
    auto first = raster.label("京A", 24);
    ASSERT_TRUE(first) << raster.fontError();
    EXPECT_EQ(raster.label("京A", 24), first);
    EXPECT_NE(raster.label("京A", 25), first);  // the size is part of the key

    // A counter label changes every frame while a static one is drawn beside it.
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(raster.label(std::to_string(frame), 24));
        // Asking again each frame is what keeps this label. Were the oldest entry dropped whatever
        // its use, it would be gone after a few counter values and come back under a new pointer.
        ASSERT_EQ(raster.label("京A", 24), first) << "frame " << frame;
        ASSERT_LE(raster.cachedLabels(), 4u);
    }
}

TEST(TextRasterTest, TheByteBudgetBoundsTheCacheButKeepsTheNewestLabel) {
    TextRaster raster(TextRaster::defaultFontPath, {.bytes = 20000});
    for (int i = 0; i < 40; ++i) {
        auto label = raster.label("label " + std::to_string(i), 24);
        ASSERT_TRUE(label) << raster.fontError();
        // The budget may be passed only by a single label that is larger than it. A label 80
        // pixels wide and 24 high takes 80 * 24 * 4 = 7680 bytes, so two of that size fit in 20000
        // and a third pushes one out.
        EXPECT_LE(raster.cachedBytes(), std::max<size_t>(20000, label->rgba().size()));
    }
    auto huge = raster.label(std::string(200, 'M'), 64);  // larger than the whole budget
    ASSERT_TRUE(huge);
    // All the smaller labels had to go, yet the huge one stays, so that drawing it again does not
    // rasterise it each time.
    EXPECT_EQ(raster.cachedLabels(), 1u);
    EXPECT_EQ(raster.label(std::string(200, 'M'), 64), huge);
}

TEST(TextRasterTest, AMissingOrBrokenFontGivesNoLabelsAndSaysWhy) {
    vztest::TempFolder folder("text_raster");
    const auto write = [&](const std::string& name, const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(folder.path() / name, std::ios::binary) << content;
        return (folder.path() / name).string();
    };
    std::ifstream real(TextRaster::defaultFontPath, std::ios::binary);
    std::string head(4096, '\0');
    real.read(head.data(), std::streamsize(head.size()));
    // read() also fails on a file shorter than 4096 bytes, so head is known to be full here.
    ASSERT_TRUE(real) << "the default font is not installed";

    const std::string paths[] = {
        (folder.path() / "absent.ttc").string(),
        folder.path().string(),  // a folder
        write("empty.ttf", ""),
        write("text.ttf", "not a font at all, just some words"),
        write("truncated.ttc", head),  // tables listed past the end of the file
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TextRaster raster(path);
        EXPECT_FALSE(raster.label("京A", 24));
        // The message must name the path, whichever way the font failed.
        EXPECT_NE(raster.fontError().find(path), std::string::npos) << raster.fontError();
        EXPECT_FALSE(raster.label("B", 24));  // tried once, stays without a font
    }
}

}  // namespace
