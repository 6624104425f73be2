/*
 * Decodes small PNG and JPEG byte arrays, good and broken, through Texture and checks pixels, size
 * and error text. A texture made from encoded bytes calls its source function when pixels are
 * first needed and keeps the result, which the tests follow by counting fetches. A failed decode
 * shows in error(), with empty pixels and zero width. Other tests cover the callback that may
 * refuse a decoded size and textures made from ready pixels.
 */
#include "platform/texture.h"
#include "support/png_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

using vztest::kPng;

// A texture over bytes, counting how often they are fetched.
struct Encoded {
    explicit Encoded(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    // The texture's source refers back to this struct, which must therefore outlive the texture's
    // first decode.
    std::shared_ptr<vz::Texture> texture() {
        return vz::Texture::fromEncoded("Wrap", [this] {
            ++fetches;
            auto held = std::make_shared<const std::vector<uint8_t>>(bytes);
            vz::Texture::Encoded out;
            out.data = *held;
            // Carries the owner of the bytes along with data, so that they live on after the local
            // held is gone.
            out.storage = held;
            return out;
        });
    }
    std::vector<uint8_t> bytes;
    int fetches = 0;
};

TEST(TextureTest, DecodesOnFirstUseOnly) {
    Encoded png(kPng);
    auto t = png.texture();
    EXPECT_EQ(t->name(), "Wrap");
    EXPECT_FALSE(t->decoded());
    // The width is 0 until the decode, and asking for it does not start one: fetches is still 0
    // below.
    EXPECT_EQ(t->width(), 0);
    EXPECT_EQ(png.fetches, 0);

    auto pixels = t->pixels();
    EXPECT_EQ(png.fetches, 1);
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(t->error(), "");
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));
    EXPECT_TRUE(t->decode());
    EXPECT_EQ(png.fetches, 1);
}

TEST(TextureTest, ConcurrentFirstUsesDecodeOnce) {
    Encoded png(kPng);
    auto t = png.texture();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&] { EXPECT_EQ(t->pixels().size(), 8u); });
    // fetches is a plain int, so it is read after the threads have been joined.
    for (auto& th : threads) th.join();
    EXPECT_EQ(png.fetches, 1);
}

// A JPEG whose first Huffman table declares 300 codes.
std::vector<uint8_t> jpegWithOversizedTable() {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x3F, 0x00};  // length 2 + 17 + 300
    // Sixteen counts, one per code length; 255 + 45 make the 300. As many symbols follow, so the
    // segment is complete and only the number of codes is out of range.
    for (int i = 0; i < 16; ++i) b.push_back(i == 8 ? 255 : i == 9 ? 45 : 0);
    b.insert(b.end(), 300, 0x01);
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A 1 x 1 grey JPEG whose scan names Huffman tables it never defines.
const std::vector<uint8_t> kJpegWithoutTables = {
    0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00,
    0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34, 0xFF, 0xD9};

TEST(TextureTest, MalformedImagesFailCleanly) {
    std::vector<uint8_t> truncated(kPng.begin(), kPng.begin() + 45);
    std::vector<uint8_t> badType = kPng;
    // Offset 25 is 8 bytes of signature, 8 of chunk length and type, 8 of width and height and 1
    // of bit depth.
    badType[25] = 5;  // no such colour type
    std::vector<uint8_t> hugeHeader = kPng;
    hugeHeader[16] = 0x7f;  // width 0x7f000002
    std::vector<uint8_t> emptyFirstData = kPng;
    const uint8_t emptyIdat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    // The IHDR chunk ends at 33, so the empty chunk becomes the first image data.
    emptyFirstData.insert(emptyFirstData.begin() + 33, std::begin(emptyIdat), std::end(emptyIdat));
    std::vector<uint8_t> longChunk = kPng;
    // Top byte of the big-endian length, which becomes at least 0x40000000.
    longChunk[33] = 0x40;  // the image data claims a gigabyte
    const struct {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{}, "image of 0 bytes"},
        {truncated, "cannot decode image"},
        {badType, "cannot decode image"},
        {hugeHeader, "cannot decode image"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "cannot decode image"},
        {{0xff, 0xd8, 0xff}, "cannot decode image"},
        {jpegWithOversizedTable(), "cannot decode image: Huffman table of more than 255 codes"},
        {kJpegWithoutTables, "cannot decode image: scan uses an undefined Huffman table"},
        {emptyFirstData, "cannot decode image: empty image data chunk"},
        {longChunk, "cannot decode image: chunk longer than the file"},
    };
    for (const auto& c : cases) {
        Encoded image(c.bytes);
        auto t = image.texture();
        EXPECT_FALSE(t->decode()) << c.why;
        EXPECT_THAT(t->pixels(), IsEmpty());
        EXPECT_EQ(t->width(), 0);
        EXPECT_THAT(t->error(), HasSubstr(std::string("texture \"Wrap\": ") + c.why));
    }
}

TEST(TextureTest, TheDecodedSizeIsAdmittedBeforeDecoding) {
    std::vector<uint64_t> asked;
    auto refuse = [&](uint64_t bytes) {
        asked.push_back(bytes);
        return std::string("too much");
    };
    auto refused = vz::Texture::decodeImage(kPng, refuse);
    EXPECT_EQ(refused->error, "too much");
    EXPECT_THAT(refused->rgba(), IsEmpty());
    // Asked once, with 2 x 1 x 4 bytes; a non-empty answer is the refusal and becomes the error.
    EXPECT_EQ(asked, std::vector<uint64_t>{8});

    // Bytes that are no image are refused before anyone is asked.
    std::vector<uint8_t> badType = kPng;
    badType[25] = 5;
    EXPECT_THAT(vz::Texture::decodeImage(badType, refuse)->error, HasSubstr("cannot decode"));
    EXPECT_EQ(asked.size(), 1u);

    auto admitted = vz::Texture::decodeImage(kPng, [](uint64_t) { return std::string(); });
    EXPECT_EQ(admitted->error, "");
    EXPECT_EQ(admitted->rgba().size(), 8u);
}

TEST(TextureTest, ASourceErrorIsTheTexturesError) {
    auto t = vz::Texture::fromEncoded("Gone", [] {
        vz::Texture::Encoded out;
        out.error = "images[3].uri: no such file";
        return out;
    });
    EXPECT_FALSE(t->decode());
    EXPECT_EQ(t->error(), "texture \"Gone\": images[3].uri: no such file");
}

TEST(TextureTest, DecodedPixelsMustMatchTheirSize) {
    auto ok = vz::Texture::fromPixels("ok", 1, 2, std::vector<uint8_t>(8, 7));
    EXPECT_TRUE(ok->decoded());
    EXPECT_EQ(ok->height(), 2);
    EXPECT_EQ(ok->pixels().size(), 8u);
    // 2 x 2 pixels need 16 bytes and 8 are given; the one above needs 1 x 2 x 4 = 8.
    auto bad = vz::Texture::fromPixels("bad", 2, 2, std::vector<uint8_t>(8, 7));
    EXPECT_FALSE(bad->decode());
    EXPECT_THAT(bad->pixels(), IsEmpty());
}

}  // namespace
