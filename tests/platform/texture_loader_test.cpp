/*
 * Writes real image files to a temporary folder and loads them by file URI through the engine's
 * texture loader. A load returns a request at once, a worker does the loading, and a later engine
 * frame hands the outcome over, so the helper waits for the worker before it steps. One table
 * pairs files with the width or error text to expect; another covers the parsing of URIs. The
 * remaining tests are about timing and ownership: dropped requests, textures that are collected
 * and an engine that ends with loads still queued.
 */
#include "platform/texture_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "support/png_fixture.h"
#include "support/temp_folder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// The writer may hand over its output in pieces, so this appends; context is the Bytes to grow.
void appendToBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h RGB image of one colour.
Bytes solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Bytes rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

Bytes jpeg(int w, int h) {
    Bytes out;
    // The pixels from solid() are a temporary that lives to the end of this statement, which is as
    // long as the encoder reads them.
    stbi_write_jpg_to_func(appendToBytes, &out, w, h, 3, solid(w, h, 0, 0, 255).data(), 90);
    return out;
}

Bytes png(int w, int h, uint8_t r) {
    Bytes out;
    stbi_write_png_to_func(appendToBytes, &out, w, h, 3, solid(w, h, r, 0, 0).data(), w * 3);
    return out;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    const uint32_t n = uint32_t(data.size());
    // PNG stores the length big-endian and counts the data alone, not the type or CRC: 13 bytes of
    // IHDR give 0, 0, 0, 13.
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), 4, 0);  // the decoder does not check the CRC
}

// A well-formed PNG header claiming w x h RGBA pixels, with a token of image data.
Bytes pngClaiming(uint32_t w, uint32_t h) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    putChunk(out, "IHDR",
             {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24),
              uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h), 8, 6, 0, 0, 0});
    putChunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00});
    putChunk(out, "IEND", {});
    return out;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Nothing is escaped: spaces and non-ASCII bytes go in raw, and the loader is expected to accept
// them.
std::string uriOf(const fs::path& path) {
    return "file://" + path.string();
}

class TextureLoaderTest : public ::testing::Test {
  protected:
    // Loads the URI and steps one frame once the worker is done with it.
    std::shared_ptr<const vz::TextureRequest> loadNow(const std::string& uri) {
        auto request = engine.textureLoader().load(uri);
        // Without the wait the step could come before the worker is done, and the request would
        // still be pending when returned.
        engine.textureLoader().waitIdle();
        engine.step(0.02f);
        return request;
    }

    // Declared before the engine and so destroyed after it: the files outlast a load that is still
    // going on.
    vztest::TempFolder folder{"texture_loader"};
    vz::Engine engine;
};

struct FileCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;  // the path to load
    int width;                                             // 0: the load fails
    const char* error;                                     // part of the error text
};

const Bytes kJpeg = jpeg(16, 8);

fs::path file(const fs::path& folder, const char* name, const Bytes& bytes) {
    writeFile(folder / name, bytes);
    return folder / name;
}

Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes corrupted(Bytes bytes) {
    // 8 bytes of signature and 25 of IHDR chunk put the next chunk at 33; its length and type take
    // 8 more, so its data begins at 41. The XOR flips all eight bits and so surely changes the
    // byte.
    bytes[41] ^= 0xff;  // the zlib header of the first image data
    return bytes;
}

// The entries write their files when the test calls make, not at start-up. The two size cases hit
// different limits: 8193 x 1 is 32772 decoded bytes, far below the cap, so the width decides; 4097
// x 4096 x 4 is 67125248, which is 16384 above the cap.
const FileCase kFileCases[] = {
    {"png", [](auto& f) { return file(f, "a.png", vztest::kPng); }, 2, ""},
    {"jpeg", [](auto& f) { return file(f, "a.jpg", kJpeg); }, 16, ""},
    {"spaces and non-ASCII in the name",
     [](auto& f) { return file(f, "wrap film 贴膜 ü.png", vztest::kPng); }, 2, ""},
    {"truncated png", [](auto& f) { return file(f, "t.png", cut(vztest::kPng, 50)); }, 0,
     "cannot decode image"},
    {"truncated jpeg header", [](auto& f) { return file(f, "t.jpg", cut(kJpeg, 30)); }, 0,
     "cannot decode image"},
    {"corrupt png data", [](auto& f) { return file(f, "c.png", corrupted(vztest::kPng)); }, 0,
     "cannot decode image"},
    {"wider than the decoder's limit",
     [](auto& f) { return file(f, "wide.png", pngClaiming(8193, 1)); }, 0, "cannot decode image"},
    {"more decoded bytes than the cap",
     [](auto& f) { return file(f, "big.png", pngClaiming(4097, 4096)); }, 0,
     "past the limit of 67108864"},
    {"not an image",
     [](auto& f) {
         return file(f, "notes.png", {'h', 'e', 'l', 'l', 'o'});
     },
     0, "cannot decode image"},
    {"empty file", [](auto& f) { return file(f, "empty.png", {}); }, 0, "image of 0 bytes"},
    {"missing file", [](auto& f) { return f / "none.png"; }, 0, "No such file"},
    {"directory",
     [](auto& f) {
         fs::create_directory(f / "dir.png");
         return f / "dir.png";
     },
     0, "directory"},
    {"FIFO without a writer",
     [](auto& f) {
         ::mkfifo((f / "fifo.png").c_str(), 0600);
         // Opening a FIFO to read normally blocks until a writer appears. A worker stuck there
         // would keep waitIdle() from returning, so an error is expected instead.
         return f / "fifo.png";
     },
     0, "not a regular file"},
};

TEST_F(TextureLoaderTest, LoadsImagesAndNamesEveryFailure) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        auto request = loadNow(uriOf(c.make(folder.path())));
        ASSERT_TRUE(request->isDone());
        if (c.width > 0) {
            EXPECT_EQ(request->error(), "");
            ASSERT_NE(request->texture(), nullptr);
            EXPECT_EQ(request->texture()->width(), c.width);
            // Four bytes a pixel whatever the file holds: the 16 x 8 RGB JPEG gives 512.
            EXPECT_EQ(request->texture()->pixels().size(),
                      size_t(c.width) * request->texture()->height() * 4);
        } else {
            EXPECT_EQ(request->texture(), nullptr);
            EXPECT_THAT(request->error(), HasSubstr(c.error));
        }
    }
}

TEST_F(TextureLoaderTest, PercentEscapesInTheUriAreDecoded) {
    // The six escapes below are the UTF-8 bytes of the two Chinese characters in this name, three
    // each.
    file(folder.path(), "wrap film 贴膜.png", vztest::kPng);
    auto request =
        loadNow("file://" + folder.path().string() + "/wrap%20film%20%E8%B4%B4%E8%86%9C.png");
    EXPECT_EQ(request->error(), "");
    EXPECT_NE(request->texture(), nullptr);
}

TEST(TextureLoaderUri, PathOf) {
    struct Case {
        const char* uri;
        const char* path;  // empty: refused
        const char* why;
    } cases[] = {
        {"file:///sdcard/a.png", "/sdcard/a.png", ""},
        {"FILE:///sdcard/a.png", "/sdcard/a.png", ""},
        {"file://localhost/sdcard/a.png", "/sdcard/a.png", ""},
        {"file:///a%20b/c%2fd", "/a b/c/d", ""},
        {"file:///50%off%2", "/50%off%2", ""},  // not escapes: kept
        {"file:///a#b?c.png", "/a#b?c.png", ""},
        {"file:///a%00.png", "", "NUL"},
        {"file://device/a.png", "", "host"},
        {"file://a.png", "", "host"},
        {"file://", "", "no file"},
        {"/sdcard/a.png", "", "not a file URI"},
        {"http://example/a.png", "", "not a file URI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        std::string why;
        // A refusal is an empty path with the reason in why; success leaves why empty.
        EXPECT_EQ(vz::TextureLoader::pathOf(c.uri, why), c.path);
        if (*c.path) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_THAT(why, HasSubstr(c.why));
        }
    }
}

TEST_F(TextureLoaderTest, OutcomeArrivesAtTheEndOfTheFrameAfterTheWorkerFinished) {
    auto request = engine.textureLoader().load(uriOf(file(folder.path(), "a.png", vztest::kPng)));
    engine.textureLoader().waitIdle();
    EXPECT_FALSE(request->isDone());  // finished, but not handed over between frames
    EXPECT_EQ(engine.assets().size(), 0u);
    engine.step(0.02f);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(engine.assets().size(), 1u);
    EXPECT_EQ(request->texture()->name(), request->uri());
}

TEST_F(TextureLoaderTest, DroppedRequestLeavesNoTexture) {
    // The returned request is dropped at once, so nobody is left to receive the texture when the
    // frame ends.
    engine.textureLoader().load(uriOf(file(folder.path(), "a.png", vztest::kPng)));
    engine.textureLoader().waitIdle();
    engine.step(0.02f);
    EXPECT_EQ(engine.assets().size(), 0u);
}

TEST_F(TextureLoaderTest, ManyLoadsWithCollectionKeepTheAssetsFew) {
    const std::string uris[] = {uriOf(file(folder.path(), "red.png", png(64, 64, 255))),
                                uriOf(file(folder.path(), "dark.png", png(64, 64, 10)))};
    vz::Material film("Film");
    size_t most = 0;
    for (int i = 0; i < 1000; ++i) {
        auto request = loadNow(uris[i % 2]);
        ASSERT_NE(request->texture(), nullptr) << request->error();
        film.setTexture("_MainTex", request->texture());
        // The request holds the texture too; once it is gone, the film's reference is what carries
        // the new texture through collect(), and the one it replaced can go.
        request.reset();
        engine.assets().collect();
        most = std::max(most, engine.assets().size());
    }
    EXPECT_LE(most, 2u);
    // The last round is i = 999, an odd number, so the film ends with dark.png and its red of 10.
    EXPECT_EQ(film.getTexture("_MainTex")->pixels()[0], 10);
}

TEST(TextureLoaderLifetime, EngineGoesWithLoadsQueued) {
    vztest::TempFolder folder{"texture_loader_end"};
    const std::string uri = uriOf(file(folder.path(), "a.png", png(256, 256, 1)));
    std::vector<std::shared_ptr<const vz::TextureRequest>> requests;
    {
        vz::Engine engine;
        // No frame is stepped, so none of the 50 outcomes is handed over. The vector lies outside
        // the block so that the requests outlive the engine and can be checked afterwards.
        for (int i = 0; i < 50; ++i) requests.push_back(engine.textureLoader().load(uri));
    }
    for (auto& r : requests) EXPECT_FALSE(r->isDone());
}

}  // namespace
