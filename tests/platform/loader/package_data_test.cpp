/*
 * Checks how PackageData decodes accessors and images on request while charging the decoded bytes
 * to a budget. The fixture writes a small package into a temporary folder, read() parses it into a
 * document, and each test hands that document to a PackageData with either an explicit budget or
 * one derived from the file sizes. The tests then ask for the same and for different items in
 * turn, since what was handed out before decides what still fits. Failures come back as an error
 * text in the result, with empty data.
 */
#include "platform/loader/package_data.h"
#include "support/png_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vz::PackageData;

// A package folder with a 36-byte buffer file (three vec3 positions) and a PNG.
class PackageDataTest : public ::testing::Test {
  protected:
    PackageDataTest() {
        // mkdtemp replaces the six X characters in place, so the path has to be in a writable
        // string, and it creates the folder as well.
        std::string pattern = (fs::temp_directory_path() / "vz_package_data_XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The length is passed explicitly because the floats contain zero bytes, at which a plain
        // C string would end. Nine floats of 4 bytes make the 36 that the JSON declares.
        write("data.bin", {reinterpret_cast<const char*>(positions), sizeof positions});
        write("wrap.png",
              {reinterpret_cast<const char*>(vztest::kPng.data()), vztest::kPng.size()});
    }
    ~PackageDataTest() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, std::string_view bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return dir / name;
    }
    std::shared_ptr<const vz::gltf::Document> read(const std::string& json) {
        // Sets the member file as a side effect, so a test that passes file to PackageData has to
        // call read() first.
        file = write("package.gltf", json);
        vz::gltf::Result r = vz::gltf::load(file);
        // ASSERT macros cannot be used in a function that returns a value; the exception ends the
        // test as a failure instead.
        if (!r.document) throw std::runtime_error("the test package does not load");
        return std::make_shared<const vz::gltf::Document>(std::move(*r.document));
    }

    fs::path dir;
    fs::path file;
};

// Accessor 0: unreadable (past its view); 1 and 2: the same three positions (36 bytes decoded).
const char* kAccessors = R"({"asset": {"version": "2.0"},
  "buffers": [{"uri": "data.bin", "byteLength": 36}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
  "images": [{"uri": "wrap.png"}, {"uri": "wrap.png"}, {"uri": "missing.png"}]})";

TEST_F(PackageDataTest, TheBudgetCountsEachFileOfThePackageOnce) {
    auto document = read(kAccessors);
    PackageData data(document, file);
    // The PNG is counted once although two images name it, and the missing file adds nothing.
    const uint64_t files = fs::file_size(file) + 36 + vztest::kPng.size();
    EXPECT_EQ(data.budget(), files * PackageData::kBytesPerFileByte + PackageData::kAllowance);
}

TEST_F(PackageDataTest, AccessorsPastTheBudgetAreEmptyWithAProblemNamingThem) {
    // With 40 bytes, one set of positions (36) fits and a second would need 72. Accessor 0 asks
    // for 4 * 12 = 48 bytes of a 36-byte view.
    PackageData data(read(kAccessors), 40);
    // A read that fails uses none of the budget.
    EXPECT_THAT(data.floats(0).error, ::testing::HasSubstr("accessors[0]: byteOffset"));
    EXPECT_EQ(data.used(), 0u);
    vz::Decoded<float> fits = data.floats(1);
    EXPECT_TRUE(fits.ok());
    EXPECT_EQ(fits.values.size(), 9u);
    EXPECT_EQ(data.used(), 36u);
    // Handing out the same data again costs nothing.
    EXPECT_TRUE(data.floats(1).values.sharesWith(fits.values));
    EXPECT_EQ(data.used(), 36u);

    vz::Decoded<float> past = data.floats(2);
    // Accessor 2 covers the same bytes as accessor 1 but is charged separately; sharing applies to
    // repeated requests for one accessor.
    EXPECT_EQ(past.error, "accessors[2]: decoded data past the package's budget of 40 bytes");
    EXPECT_THAT(past.values, IsEmpty());
    EXPECT_EQ(data.floats(2).error, past.error);
    EXPECT_EQ(data.used(), 36u);
}

TEST_F(PackageDataTest, ImagesPastTheBudgetAreEmptyWithAProblemNamingThem) {
    PackageData data(read(kAccessors), 12);  // the PNG decodes to 8 bytes
    std::shared_ptr<const vz::Pixels> first = data.image(0);
    EXPECT_EQ(first->error, "");
    EXPECT_EQ(first->rgba().size(), 8u);
    EXPECT_EQ(data.image(0), first);
    // The same file under another image index is decoded data of its own: 8 + 8 = 16 is past 12.
    EXPECT_EQ(data.image(1)->error,
              "images[1]: decoded data past the package's budget of 12 bytes");
    EXPECT_THAT(data.image(1)->rgba(), IsEmpty());
    EXPECT_THAT(data.image(2)->error, ::testing::HasSubstr("images[2].uri"));
    EXPECT_THAT(data.image(7)->error, ::testing::HasSubstr("image 7 out of range"));
    EXPECT_EQ(data.used(), 8u);
}

TEST_F(PackageDataTest, IndicesOutOfRangeOfTheVerticesFailForThatCountOnly) {
    // Offset 12 skips the first three floats, so the eight unsigned bytes are those of the fourth
    // and fifth.
    PackageData data(read(R"({"asset": {"version": "2.0"},
      "buffers": [{"uri": "data.bin", "byteLength": 36}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "byteOffset": 12, "componentType": 5121, "count": 8,
                     "type": "SCALAR"}]})"),
                     1000);
    // The bytes of 1.0f, 0.0f: the largest index is 128 at position 2.
    EXPECT_EQ(data.indices(0, 128).error,
              "accessors[0][2]: index 128 is not below the vertex count 128");
    // The limit is exclusive, so 129 is the smallest count that admits index 128. The failure just
    // before does not stick to the accessor.
    vz::Decoded<uint32_t> enough = data.indices(0, 129);
    EXPECT_TRUE(enough.ok());
    EXPECT_THAT(enough.values, ElementsAre(0, 0, 128, 63, 0, 0, 0, 0));
    EXPECT_THAT(data.indices(3, 10).error, ::testing::HasSubstr("accessor 3 out of range"));
}

}  // namespace
