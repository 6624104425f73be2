/*
 * Checks the glTF loader against packages that the tests write to disk themselves, both as .gltf
 * with separate files and as single .glb files. Helpers build the binary data and the JSON, the
 * fixture gives each test its own folder, and load() returns a Result with an optional document
 * and a list of problems. Accessor and image data is then fetched from the document with
 * readFloats, readIndices and fetchImage, which carry their own error text. Many faults leave a
 * usable document beside the problems, so tests check the two separately. The offsets written in
 * the JSON have to match the byte lists built next to it.
 */
#include "platform/loader/gltf.h"
#include "platform/loader/gltf_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vz::gltf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ByteList = std::vector<uint8_t>;

// Appends the value's bytes in the host's order. glTF data is little-endian, so the fixtures rely
// on a little-endian host: a uint16_t of 1 becomes the bytes 1, 0. No alignment is added; callers
// pad by hand where the next value needs it.
template <typename T>
void put(ByteList& out, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof value);
    out.insert(out.end(), raw, raw + sizeof raw);
}

void putFloats(ByteList& out, std::initializer_list<float> values) {
    for (float v : values) put(out, v);
}

// Packs three bytes into 24 bits and emits four 6-bit digits. Missing bytes count as zero and
// their digits become '='. The single byte 77 gives n = 77 << 16, whose first two digits are 19
// and 16, so the result is "TQ==".
std::string base64(const ByteList& bytes) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Builds a GLB container: a 12-byte header, a JSON chunk, and a binary chunk that is left out when
// bin is empty. Chunk data must end on a 4-byte boundary, so the JSON is padded with spaces, which
// a parser skips, and the binary data with zeros.
ByteList glb(const std::string& json, const ByteList& bin) {
    std::string paddedJson = json;
    while (paddedJson.size() % 4) paddedJson += ' ';
    ByteList paddedBin = bin;
    while (paddedBin.size() % 4) paddedBin.push_back(0);
    ByteList out;
    put<uint32_t>(out, 0x46546C67);
    put<uint32_t>(out, 2);
    // The total counts the header, 8 bytes of chunk header per chunk, and the padded sizes. With
    // the 76-byte triangle data the binary chunk adds 84.
    put<uint32_t>(out,
                  uint32_t(12 + 8 + paddedJson.size() + (bin.empty() ? 0 : 8 + paddedBin.size())));
    put<uint32_t>(out, uint32_t(paddedJson.size()));
    put<uint32_t>(out, 0x4E4F534A);
    out.insert(out.end(), paddedJson.begin(), paddedJson.end());
    if (!bin.empty()) {
        put<uint32_t>(out, uint32_t(paddedBin.size()));
        put<uint32_t>(out, 0x004E4942);
        out.insert(out.end(), paddedBin.begin(), paddedBin.end());
    }
    return out;
}

// A triangle with an index list and a two-key translation animation.
ByteList triangleBin() {
    // The layout is fixed by the bufferViews in triangleJson: 36 bytes at 0, 6 at 36 and 32 at 44,
    // which makes 76 in all. Moving or adding data here means changing the offsets and the
    // buffer's byteLength there.
    ByteList bin;
    putFloats(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
    for (uint16_t i : {0, 1, 2}) put(bin, i);     // indices, 6 bytes
    put<uint16_t>(bin, 0);                        // padding to 44
    putFloats(bin, {0, 1});                       // key times at 44
    putFloats(bin, {0, 0, 0, 0, 1, 0});           // key translations at 52
    return bin;
}

// An empty bufferUri leaves the "uri" member out, which is how a buffer refers to the binary chunk
// of a GLB. The text is otherwise the same for every storage form, so one set of expectations
// serves them all. The image always refers to img.png, which a test must write before it fetches
// the image.
std::string triangleJson(const std::string& bufferUri) {
    std::string uri = bufferUri.empty() ? "" : R"("uri":")" + bufferUri + R"(",)";
    return R"({
  "asset": {"version": "2.0", "generator": "test"},
  "scene": 0,
  "scenes": [{"name": "Main", "nodes": [0]}],
  "nodes": [
    {"name": "Root", "children": [1],
     "extras": {"other": 1, "vz": {"tag": "APIcontrol", "active": true,
       "components": [{"type": "Thing", "fields": {"n": 3, "list": [1, "a", null]}}]}}},
    {"name": "Tri", "mesh": 0, "camera": 0, "translation": [1, 2, 3],
     "rotation": [0, 0.70710678, 0, 0.70710678], "scale": [2, 2, 2]}
  ],
  "meshes": [{"name": "TriMesh",
    "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "Paint",
    "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 0.5], "metallicFactor": 0.5,
      "roughnessFactor": 0.25, "baseColorTexture": {"index": 0}},
    "normalTexture": {"index": 0, "scale": 0.5},
    "emissiveFactor": [0, 0, 1], "alphaMode": "BLEND", "doubleSided": true,
    "extras": {"vz": {"properties": {"_Glow": 2}}}}],
  "textures": [{"source": 0, "sampler": 0}],
  "images": [{"name": "Img", "uri": "img.png"}],
  "samplers": [{"magFilter": 9729, "wrapS": 33071}],
  "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
  "animations": [{"name": "Move",
    "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}],
    "samplers": [{"input": 2, "output": 3, "interpolation": "STEP"}]}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR"},
    {"bufferView": 2, "byteOffset": 8, "componentType": 5126, "count": 2, "type": "VEC3"}
  ],
  "bufferViews": [
    {"buffer": 0, "byteLength": 36, "target": 34962},
    {"buffer": 0, "byteOffset": 36, "byteLength": 6},
    {"buffer": 0, "byteOffset": 44, "byteLength": 32}
  ],
  "buffers": [{)" +
           uri + R"("byteLength": 76}]
})";
}

// A package folder per test.
class GltfTest : public ::testing::Test {
  protected:
    // Names the folder after the running test so that tests do not touch each other's files, and
    // clears what an interrupted run may have left. The package sits one level below root_, which
    // leaves room for files that are outside the package but still removed in TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // The cast matters because std::isalnum is undefined for negative char values. Replacing
        // other characters, such as the slash in parameterized test names, keeps the result a
        // single folder name.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        root_ = fs::path(::testing::TempDir()) / ("vz_gltf_" + name);
        fs::remove_all(root_);
        dir_ = root_ / "package";
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path write(const fs::path& file, const std::string& text) {
        return write(file, ByteList(text.begin(), text.end()));
    }
    // A relative path lands in the package folder, while an absolute one is used as given, so a
    // test can also place files outside the package. The stream is a temporary and closes at the
    // end of the statement, so the bytes are on file before the path is returned.
    fs::path write(const fs::path& file, const ByteList& bytes) {
        fs::path p = file.is_absolute() ? file : dir_ / file;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    // The file name is the same each time, so a later call in one test replaces the JSON of the
    // earlier one.
    Result loadJson(const std::string& json) { return load(write("p.gltf", json)); }

    fs::path root_;
    fs::path dir_;
};

// A read error is recorded as a test failure but does not stop the test. The caller then compares
// whatever values came back, so a failed read usually shows two messages, the first with the
// cause.
std::vector<float> floatsOf(const Document& doc, Index accessor) {
    Values<float> v = readFloats(doc, accessor);
    EXPECT_TRUE(v.ok()) << v.error;
    return v.values;
}

// The expectations shared by the storage forms of the triangle package. It returns void because
// the ASSERT macros need that, and a failed ASSERT leaves only this function, not the test that
// called it.
void expectTriangle(const Result& r) {
    ASSERT_TRUE(r.document) << ::testing::PrintToString(r.problems);
    EXPECT_THAT(r.problems, IsEmpty());
    const Document& doc = *r.document;
    EXPECT_EQ(doc.asset.generator, "test");
    ASSERT_EQ(doc.scenes.size(), 1u);
    EXPECT_EQ(doc.scenes[0].name, "Main");
    EXPECT_THAT(doc.scenes[0].nodes, ElementsAre(0));
    ASSERT_EQ(doc.nodes.size(), 2u);
    EXPECT_THAT(doc.nodes[0].children, ElementsAre(1));
    const Node& tri = doc.nodes[1];
    EXPECT_EQ(tri.name, "Tri");
    EXPECT_EQ(tri.mesh, 0);
    EXPECT_EQ(tri.camera, 0);
    EXPECT_EQ(tri.translation, (vz::Vec3{1, 2, 3}));
    // The JSON stores the quaternion as x, y, z, w. Its 0.70710678 is both the sine and the cosine
    // of 45 degrees, half the turn, so this is 90 degrees about the y axis.
    EXPECT_EQ(tri.rotation, vz::Quat::angleAxis(90, vz::Vec3::up()));
    EXPECT_EQ(tri.scale, (vz::Vec3{2, 2, 2}));
    EXPECT_TRUE(tri.vz.empty());

    const Primitive& prim = doc.meshes[0].primitives[0];
    EXPECT_EQ(prim.attribute("POSITION"), 0);
    // An attribute the primitive lacks is reported as kNone, which callers must test before using
    // it as an index.
    EXPECT_EQ(prim.attribute("NORMAL"), kNone);
    // The JSON gives no mode, so this checks the default.
    EXPECT_EQ(prim.mode, PrimitiveMode::Triangles);
    EXPECT_THAT(floatsOf(doc, prim.attribute("POSITION")), ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0));
    // The last argument is the vertex count that each index must stay below. Indices 0 to 2 just
    // fit into 3.
    Values<uint32_t> indices = readIndices(doc, prim.indices, 3);
    EXPECT_TRUE(indices.ok()) << indices.error;
    EXPECT_THAT(indices.values, ElementsAre(0, 1, 2));
    EXPECT_THAT(doc.accessors[0].max, ElementsAre(1, 1, 0));

    const Material& m = doc.materials[prim.material];
    EXPECT_EQ(m.name, "Paint");
    EXPECT_EQ(m.baseColorFactor, (vz::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(m.metallicFactor, 0.5f);
    EXPECT_FLOAT_EQ(m.roughnessFactor, 0.25f);
    EXPECT_EQ(m.baseColorTexture.texture, 0);
    EXPECT_EQ(m.normalTexture.texture, 0);
    EXPECT_FLOAT_EQ(m.normalTexture.scale, 0.5f);
    EXPECT_EQ(m.emissiveTexture.texture, kNone);
    EXPECT_EQ(m.emissiveFactor, (vz::Vec3{0, 0, 1}));
    EXPECT_EQ(m.alphaMode, AlphaMode::Blend);
    EXPECT_TRUE(m.doubleSided);
    ASSERT_NE(m.properties.member("_Glow"), nullptr);
    EXPECT_EQ(*m.properties.member("_Glow")->asNumber(), 2);

    EXPECT_EQ(doc.textures[0].source, 0);
    EXPECT_EQ(doc.samplers[0].magFilter, 9729);
    EXPECT_EQ(doc.samplers[0].wrapS, 33071);
    // The sampler in the JSON sets wrapS but not wrapT, so this value is the default that the
    // reader fills in.
    EXPECT_EQ(doc.samplers[0].wrapT, 10497);
    EXPECT_FLOAT_EQ(doc.cameras[0].yfov, 0.8f);

    const Animation& anim = doc.animations[0];
    EXPECT_EQ(anim.name, "Move");
    EXPECT_EQ(anim.channels[0].node, 1);
    EXPECT_EQ(anim.channels[0].path, AnimationPath::Translation);
    EXPECT_EQ(anim.samplers[0].interpolation, Interpolation::Step);
    EXPECT_THAT(floatsOf(doc, anim.samplers[0].input), ElementsAre(0, 1));
    EXPECT_THAT(floatsOf(doc, anim.samplers[0].output), ElementsAre(0, 0, 0, 0, 1, 0));

    // The image comes back as the raw bytes of its file. Nothing decodes it here, which is why
    // plain text can stand in for a picture.
    Bytes image = fetchImage(doc, doc.textures[0].source);
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(std::string(image.data.begin(), image.data.end()), "PNGDATA");
}

TEST_F(GltfTest, ReadsGltfWithExternalBuffer) {
    write("tri.bin", triangleBin());
    write("img.png", "PNGDATA");
    expectTriangle(loadJson(triangleJson("tri.bin")));
}

TEST_F(GltfTest, ReadsGlb) {
    write("img.png", "PNGDATA");
    // The empty URI and the binary chunk belong together: without a uri, the buffer takes its
    // bytes from the chunk.
    expectTriangle(load(write("p.glb", glb(triangleJson(""), triangleBin()))));
}

// The binary chunk is read when an accessor uses it: cut off the file after the load, it is a
// clear error, never bytes from past the file's end. The JSON was read at the load.
TEST_F(GltfTest, AGlbCutShortAfterTheLoadFailsTheAccessorsThatReadIt) {
    write("img.png", "PNGDATA");
    const ByteList file = glb(triangleJson(""), triangleBin());
    const fs::path path = write("p.glb", file);
    Result r = load(path);
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.problems);
    // The 76 data bytes need no padding, so this cuts off exactly the chunk's payload and leaves
    // its header. The document in r was built from the longer file and still expects the bytes to
    // be there.
    fs::resize_file(path, file.size() - triangleBin().size());

    const Document& doc = *r.document;
    EXPECT_EQ(doc.nodes[1].name, "Tri");
    EXPECT_EQ(readFloats(doc, doc.meshes[0].primitives[0].attribute("POSITION")).error,
              "accessors[0]: buffer 0: the file changed on disk since the package was loaded");
}

// A buffer whose file is missing still has its empty ranges: nothing to read, nothing to fault.
TEST_F(GltfTest, EmptyRangesOfAMissingBufferReadAsNothing) {
    // The view has length 0 and the accessor count 0, so neither needs a byte of the buffer,
    // although the view starts in data that could not be opened.
    Result r = loadJson(R"({"asset":{"version":"2.0"},
      "buffers":[{"uri":"nope.bin","byteLength":4}],
      "bufferViews":[{"buffer":0,"byteLength":0}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":0,"type":"SCALAR"}],
      "images":[{"bufferView":0,"mimeType":"image/png"}]})");
    ASSERT_TRUE(r.document);
    // Exactly one problem is expected, the missing file. A second one for the view, accessor or
    // image would mean that an empty range was checked against the absent data.
    EXPECT_THAT(r.problems, ElementsAre(HasSubstr("nope.bin")));
    Values<float> floats = readFloats(*r.document, 0);
    EXPECT_TRUE(floats.ok()) << floats.error;
    EXPECT_THAT(floats.values, IsEmpty());
    Bytes image = fetchImage(*r.document, 0);
    EXPECT_TRUE(image.ok()) << image.error;
    EXPECT_THAT(image.data, IsEmpty());
}

TEST_F(GltfTest, ReadsDataUriBuffer) {
    write("img.png", "PNGDATA");
    expectTriangle(
        loadJson(triangleJson("data:application/octet-stream;base64," + base64(triangleBin()))));
}

TEST_F(GltfTest, PercentEncodedUriInsideTheFolder) {
    fs::create_directories(dir_ / "sub dir");
    write("sub dir/tri.bin", triangleBin());
    write("img.png", "PNGDATA");
    // The path needs two steps before it names the file: "%20" becomes a space, and the "."
    // segment drops out.
    expectTriangle(loadJson(triangleJson("sub%20dir/./tri.bin")));
}

TEST_F(GltfTest, KeepsExtrasVz) {
    write("tri.bin", triangleBin());
    Result r = loadJson(triangleJson("tri.bin"));
    ASSERT_TRUE(r.document);
    Problems problems;
    // The node keeps its extras.vz as unparsed text, and readValue turns it into a value on
    // demand. The second argument is the path under which problems in that text are reported.
    const vz::Value vz = readValue(r.document->nodes[0].vz, "extras.vz", problems);
    EXPECT_THAT(problems.take(), IsEmpty());
    ASSERT_TRUE(vz.isObject());
    EXPECT_EQ(*vz.member("tag")->asString(), "APIcontrol");
    EXPECT_TRUE(*vz.member("active")->asBool());
    const vz::Value& component = vz.member("components")->asArray()->at(0);
    EXPECT_EQ(*component.member("type")->asString(), "Thing");
    // The list mixes a number, a string and null. The null has to survive as an element, or later
    // entries would shift.
    const vz::Value::Array& list = *component.member("fields")->member("list")->asArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(*list[0].asNumber(), 1);
    EXPECT_EQ(*list[1].asString(), "a");
    EXPECT_TRUE(list[2].isNull());
}

// Keys may be written with escapes; they name the same members.
TEST_F(GltfTest, ReadsEscapedKeys) {
    Result r = loadJson(
        R"({"asset":{"v\u0065rsion":"2.0"},"nodes":[{"n\u0061me":"A","tr\u0061nslation":[1,2,3],)"
        R"("a\"b":1,"extras":{"\u0076z":{"t\u0061g":"x"}}}]})");
    ASSERT_TRUE(r.document);
    EXPECT_THAT(r.problems, IsEmpty());
    const Node& node = r.document->nodes[0];
    EXPECT_EQ(node.name, "A");
    EXPECT_EQ(node.translation, (vz::Vec3{1, 2, 3}));
    Problems problems;
    const vz::Value vz = readValue(node.vz, "extras.vz", problems);
    EXPECT_THAT(problems.take(), IsEmpty());
    ASSERT_TRUE(vz.member("tag"));
    EXPECT_EQ(*vz.member("tag")->asString(), "x");
}

// Nine significant digits are enough for a float to survive the way through text unchanged, so the
// loader receives the very matrix the test computed. One number with its comma, sign and exponent
// fits well within the 32 characters.
std::string nodeWithMatrix(const float m[16]) {
    std::string text = R"({"asset":{"version":"2.0"},"nodes":[{"matrix":[)";
    for (int i = 0; i < 16; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.9g", i ? "," : "", m[i]);
        text += number;
    }
    return text + "]}]}";
}

// Builds a matrix from a known translation, rotation and scale and expects the loader to recover
// the same three parts. In the mirrored case the negative scale must come back on x with the
// original rotation. Flipping another axis and turning to match would describe the same matrix but
// fail here.
TEST_F(GltfTest, DecomposesNodeMatrix) {
    struct Case {
        const char* name;
        vz::Vec3 t;
        vz::Quat r;
        vz::Vec3 s;
    };
    const Case cases[] = {
        {"identity", {}, vz::Quat::identity(), vz::Vec3::one()},
        {"turned and stretched", {1, 2, 3}, vz::Quat::euler({30, 45, 60}), {2, 3, 4}},
        {"mirrored", {-1, 0, 5}, vz::Quat::euler({0, 90, 0}), {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Each column is what the transform does to one unit axis: first scaled, then rotated.
        // Scaling after the rotation would add shear for uneven scales, and no translation,
        // rotation and scale could reproduce that.
        vz::Vec3 axes[] = {c.r * (vz::Vec3::right() * c.s.x), c.r * (vz::Vec3::up() * c.s.y),
                           c.r * (vz::Vec3::forward() * c.s.z)};
        float m[16] = {};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) m[col * 4 + row] = axes[col][row];
        // glTF stores matrices column by column, so the translation is the fourth column, at
        // elements 12 to 14.
        m[12] = c.t.x, m[13] = c.t.y, m[14] = c.t.z, m[15] = 1;
        Result r = loadJson(nodeWithMatrix(m));
        ASSERT_TRUE(r.ok()) << c.name << ::testing::PrintToString(r.problems);
        const Node& n = r.document->nodes[0];
        EXPECT_EQ(n.translation, c.t) << c.name;
        EXPECT_EQ(n.rotation, c.r) << c.name;
        // Scale gets a tolerance because it is recovered from column lengths, where rounding
        // leaves small errors.
        EXPECT_NEAR(n.scale.x, c.s.x, 1e-5) << c.name;
        EXPECT_NEAR(n.scale.y, c.s.y, 1e-5) << c.name;
        EXPECT_NEAR(n.scale.z, c.s.z, 1e-5) << c.name;
    }
}

// Accessors over one buffer made by the test; each case names the accessor it reads.
TEST_F(GltfTest, ReadsAccessorLayouts) {
    // The number in each comment below is the byte offset at which that data starts, and the views
    // and accessors in the JSON are built on these offsets. The first view covers bytes 0 to 31,
    // the second starts at 32 and the third at 52. The size check further down catches an edit
    // that shifts them.
    ByteList bin;
    putFloats(bin, {1, 2, 3, -9, 4, 5, 6, -9});                  // 0: two VEC3 16 bytes apart
    for (int8_t b : {-128, -127, 0, 127}) put(bin, b);           // 32: normalized bytes
    for (uint8_t b : {0, 255, 51, 7}) put(bin, b);               // 36: unsigned bytes
    for (int16_t s : {-32767, 32767}) put(bin, s);               // 40: normalized shorts
    for (uint8_t b : {1, 2, 99, 99, 3, 4, 99, 99}) put(bin, b);  // 44: MAT2 of bytes, padded
    putFloats(bin, {0, 1, 2, 3});                                // 52: dense values
    for (uint8_t b : {1, 3}) put(bin, b);                        // 68: sparse indices
    put<uint16_t>(bin, 0);
    putFloats(bin, {10, 30});  // 72: sparse values
    ASSERT_EQ(bin.size(), 80u);
    write("a.bin", bin);
    Result r = loadJson(R"({"asset":{"version":"2.0"},
      "buffers":[{"uri":"a.bin","byteLength":80}],
      "bufferViews":[
        {"buffer":0,"byteLength":32,"byteStride":16},
        {"buffer":0,"byteOffset":32,"byteLength":20},
        {"buffer":0,"byteOffset":52,"byteLength":28}],
      "accessors":[
        {"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"},
        {"bufferView":1,"componentType":5120,"normalized":true,"count":4,"type":"SCALAR"},
        {"bufferView":1,"byteOffset":4,"componentType":5121,"normalized":true,"count":2,"type":"VEC2"},
        {"bufferView":1,"byteOffset":6,"componentType":5121,"count":2,"type":"SCALAR"},
        {"bufferView":1,"byteOffset":8,"componentType":5122,"normalized":true,"count":2,"type":"SCALAR"},
        {"bufferView":1,"byteOffset":12,"componentType":5121,"count":1,"type":"MAT2"},
        {"bufferView":2,"componentType":5126,"count":4,"type":"SCALAR",
         "sparse":{"count":2,"indices":{"bufferView":2,"byteOffset":16,"componentType":5121},
                   "values":{"bufferView":2,"byteOffset":20}}},
        {"componentType":5126,"count":5,"type":"SCALAR",
         "sparse":{"count":1,"indices":{"bufferView":2,"byteOffset":17,"componentType":5121},
                   "values":{"bufferView":2,"byteOffset":24}}},
        {"bufferView":0,"componentType":5126,"count":0,"type":"VEC3"}
      ]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.problems);
    const Document& doc = *r.document;
    // The view's stride is 16 while a VEC3 takes 12 bytes, so the -9 after each vector must be
    // skipped.
    EXPECT_THAT(floatsOf(doc, 0), ElementsAre(1, 2, 3, 4, 5, 6)) << "stride";
    // Signed bytes are divided by 127. -128 would give about -1.008 and is clamped, so both -128
    // and -127 read as -1.
    EXPECT_THAT(floatsOf(doc, 1), ElementsAre(-1, -1, 0, 1)) << "normalized byte";
    // Unsigned bytes are divided by 255, so 51 becomes 0.2. The next accessor reads the last two
    // of these same bytes without normalizing and gets 51 and 7.
    EXPECT_THAT(floatsOf(doc, 2), ElementsAre(0, 1, 0.2f, 7 / 255.0f)) << "normalized ubyte";
    EXPECT_THAT(floatsOf(doc, 3), ElementsAre(51, 7)) << "plain ubyte";
    EXPECT_THAT(floatsOf(doc, 4), ElementsAre(-1, 1)) << "normalized short";
    // Each matrix column starts on a 4-byte boundary. A MAT2 of bytes therefore takes 8 bytes, two
    // used and two skipped per column, and a 99 in the result would be padding read as data.
    EXPECT_THAT(floatsOf(doc, 5), ElementsAre(1, 2, 3, 4)) << "matrix column padding";
    // The dense values are 0, 1, 2, 3, and the sparse indices 1 and 3 replace the second and
    // fourth with 10 and 30.
    EXPECT_THAT(floatsOf(doc, 6), ElementsAre(0, 10, 2, 30)) << "sparse over dense";
    // Without a bufferView the five elements start as zeros. The index byte is at 52 + 17 = 69 and
    // holds 3, and its value is at 52 + 24 = 76 and holds 30.
    EXPECT_THAT(floatsOf(doc, 7), ElementsAre(0, 0, 0, 30, 0)) << "sparse over zeros";
    EXPECT_THAT(floatsOf(doc, 8), IsEmpty()) << "count 0";

    // The largest index is 51, so a vertex count of 52 accepts the list and 51 refuses it. A
    // refused list comes back empty, so no caller can use part of it by mistake.
    EXPECT_THAT(readIndices(doc, 3, 52).values, ElementsAre(51, 7));
    Values<uint32_t> pastVertices = readIndices(doc, 3, 51);
    EXPECT_THAT(pastVertices.error, HasSubstr("index 51 is not below the vertex count 51"));
    EXPECT_THAT(pastVertices.values, IsEmpty());
    // Accessor 0 holds float vectors, and indices have to be single unsigned integers.
    EXPECT_THAT(readIndices(doc, 0, 100).error, HasSubstr("scalar unsigned"));
    // The document has nine accessors, so 9 is the first index past the end. kNone is checked too,
    // because it is what an absent attribute yields.
    EXPECT_THAT(readFloats(doc, 9).error, HasSubstr("accessor 9 out of range"));
    EXPECT_THAT(readFloats(doc, kNone).error, HasSubstr("out of range"));
}

// Adds the asset block, which a document needs to be accepted at all, so that a case fails for its
// own fault. The comma is written only when members follow, since a trailing one would be invalid
// JSON.
std::string withAsset(const std::string& members) {
    return R"({"asset":{"version":"2.0"})" + (members.empty() ? "" : "," + members) + "}";
}

// 16 bytes of data for the malformed cases below.
const char* kBuffer16 = R"("buffers":[{"uri":"b.bin","byteLength":16}])";

// One faulty package. The document flag separates faults that stop the load, such as broken syntax
// or a wrong version, from those that drop the bad part and keep the rest.
struct Malformed {
    const char* name;
    std::string json;
    const char* problem;  // a problem text must contain this
    bool document;        // whether a document still comes back
};

TEST_F(GltfTest, MalformedJsonYieldsProblems) {
    write("b.bin", ByteList(16, 0));
    write(root_ / "x.bin", ByteList(16, 0));
    // The text stops after "accessors": so that each case can append its own array. It offers one
    // 16-byte view over b.bin.
    std::string accessor =
        std::string(kBuffer16) + R"(,"bufferViews":[{"buffer":0,"byteLength":16}],"accessors":)";
    std::string valid = withAsset(std::string(kBuffer16));
    // Several sizes sit just past a limit or wrap in 64 bits. Five floats need 20 bytes of a
    // 16-byte view. 18446744073709551615 is the largest uint64_t, so adding 4 bytes to it gives 3,
    // and a check that simply added offset and length would let it through. The count
    // 9223372036854775807 times the 64 bytes of a MAT4 wraps in the same way.
    const Malformed cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2), "invalid JSON", false},
        {"trailing content", valid + " x", "invalid JSON", false},
        {"no object", "[1, 2]", "no object", false},
        {"no asset", R"({"nodes":[]})", "asset: missing", false},
        {"glTF 1", R"({"asset":{"version":"1.0"}})", "is not glTF 2", false},
        {"wrong array type", withAsset(R"("nodes":{"a":1})"),
         "nodes: expected an array, found an object", true},
        {"wrong index type", withAsset(R"("nodes":[{"mesh":"x"}])"),
         R"(nodes[0].mesh: expected an index, found "x")", true},
        {"fraction as index", withAsset(R"("nodes":[{"children":[1.5]}])"),
         "nodes[0].children[0]: expected an index, found 1.5", true},
        {"negative index", withAsset(R"("nodes":[{"mesh":-2}])"),
         "nodes[0].mesh: index -2 out of range", true},
        {"short vector", withAsset(R"("nodes":[{"translation":[1,2]}])"),
         "expected 3 numbers, found 2", true},
        {"float overflow", withAsset(R"("nodes":[{"scale":[1e300,1,1]}])"), "out of float range",
         true},
        {"huge number", withAsset(R"("nodes":[{"scale":[1e999,1,1]}])"), "nodes[0].scale[0]", true},
        {"matrix overflowing its decomposition",
         withAsset(R"("nodes":[{"matrix":[1,0,0,0, 0,1,0,0, 3e38,3e38,3e38,0, 0,0,0,1]}])"),
         "nodes[0].matrix: does not decompose into finite values", true},
        {"quaternion too long", withAsset(R"("nodes":[{"rotation":[3e38,0,0,1]}])"),
         "nodes[0].rotation: quaternion too long to normalize", true},
        {"text in a vector", withAsset(R"("nodes":[{"rotation":[0,0,"x",1]}])"),
         R"(nodes[0].rotation[2]: expected a number, found "x")", true},
        {"text in a number list", withAsset(R"("nodes":[{"weights":[0.5,true]}])"),
         "nodes[0].weights[1]: expected a number, found true", true},
        {"accessor bound no number",
         withAsset(
             accessor +
             R"([{"bufferView":0,"componentType":5126,"count":1,"type":"SCALAR","max":[null]}])"),
         "accessors[0].max[0]: expected a number, found null", true},
        {"element no object", withAsset(R"("meshes":[5])"),
         "meshes[0]: expected an object, found 5", true},
        {"missing required", withAsset(R"("meshes":[{"primitives":[{}]}])"),
         "meshes[0].primitives[0].attributes: missing", true},
        {"unknown enum", withAsset(R"("materials":[{"alphaMode":"SHINY"}])"),
         R"(materials[0].alphaMode: unknown value "SHINY")", true},
        {"child out of range", withAsset(R"("nodes":[{"children":[0,99]}])"),
         "nodes[0].children[1]: index 99 out of range", true},
        {"mesh out of range", withAsset(R"("nodes":[{"mesh":0}])"),
         "nodes[0].mesh: index 0 out of range", true},
        {"texture source out of range", withAsset(R"("textures":[{"source":3}])"),
         "textures[0].source: index 3 out of range", true},
        {"material texture out of range",
         withAsset(R"("materials":[{"emissiveTexture":{"index":1}}])"),
         "materials[0].emissiveTexture.index: index 1 out of range", true},
        {"animation target out of range",
         withAsset(
             R"("animations":[{"channels":[{"sampler":0,"target":{"node":4,"path":"scale"}}],"samplers":[]}])"),
         "animations[0].channels[0].sampler: index 0 out of range", true},
        {"accessor bufferView out of range",
         withAsset(accessor +
                   R"([{"bufferView":5,"componentType":5126,"count":1,"type":"SCALAR"}])"),
         "accessors[0].bufferView: index 5 out of range", true},
        {"accessor past its view",
         withAsset(accessor +
                   R"([{"bufferView":0,"componentType":5126,"count":5,"type":"SCALAR"}])"),
         "accessors[0]: byteOffset 0 + 20 bytes exceed the 16 bytes", true},
        {"accessor offset overflows",
         withAsset(
             accessor +
             R"([{"bufferView":0,"byteOffset":18446744073709551615,"componentType":5126,"count":1,"type":"SCALAR"}])"),
         "accessors[0]: byteOffset 18446744073709551615", true},
        {"accessor count overflows",
         withAsset(
             accessor +
             R"([{"bufferView":0,"componentType":5126,"count":9223372036854775807,"type":"MAT4"}])"),
         "overflow", true},
        {"zero-filled count absurd",
         withAsset(accessor + R"([{"componentType":5126,"count":4000000000,"type":"VEC4"}])"),
         "too large for an accessor without a bufferView", true},
        {"normalized float",
         withAsset(
             accessor +
             R"([{"bufferView":0,"componentType":5126,"normalized":true,"count":1,"type":"SCALAR"}])"),
         "normalized applies to 8- and 16-bit integers only", true},
        {"sparse count past count",
         withAsset(
             accessor +
             R"([{"componentType":5126,"count":1,"type":"SCALAR","sparse":{"count":2,"indices":{"bufferView":0,"componentType":5121},"values":{"bufferView":0}}}])"),
         "accessors[0]: sparse.count 2 not in [1, 1]", true},
        {"view past buffer",
         withAsset(std::string(kBuffer16) +
                   R"(,"bufferViews":[{"buffer":0,"byteOffset":8,"byteLength":9}])"),
         "bufferViews[0]: byteOffset 8 + byteLength 9 exceed the 16 bytes of buffer 0", true},
        {"view offset overflows",
         withAsset(
             std::string(kBuffer16) +
             R"(,"bufferViews":[{"buffer":0,"byteOffset":18446744073709551615,"byteLength":2}])"),
         "bufferViews[0]: byteOffset 18446744073709551615", true},
        {"bad stride",
         withAsset(std::string(kBuffer16) +
                   R"(,"bufferViews":[{"buffer":0,"byteLength":16,"byteStride":3}])"),
         "byteStride 3 is no multiple of 4", true},
        {"buffer beyond file", withAsset(R"("buffers":[{"uri":"b.bin","byteLength":17}])"),
         "buffers[0]: byteLength 17 exceeds the 16 bytes of its data", true},
        {"missing buffer file", withAsset(R"("buffers":[{"uri":"nope.bin","byteLength":1}])"),
         R"(buffers[0].uri: "nope.bin": No such file)", true},
        {"buffer without uri", withAsset(R"("buffers":[{"byteLength":1}])"), "buffers[0]: no uri",
         true},
        {"bad base64",
         withAsset(
             R"("buffers":[{"uri":"data:application/octet-stream;base64,AB$=","byteLength":1}])"),
         "invalid base64", true},
        {"cyclic hierarchy",
         withAsset(R"("nodes":[{"children":[1]},{"children":[2]},{"children":[0]}])"),
         "is its own ancestor (cyclic hierarchy)", true},
        {"own child", withAsset(R"("nodes":[{"children":[0]}])"),
         "nodes[0].children: node 0 is its own ancestor", true},
        {"two parents", withAsset(R"("nodes":[{"children":[2]},{"children":[2]},{}])"),
         "nodes[1].children[0]: node 2 already has parent node 0", true},
        {"scene root with parent",
         withAsset(R"("scenes":[{"nodes":[1]}],"nodes":[{"children":[1]},{}])"),
         "scenes[0].nodes[0]: node 1 is no root (child of node 0)", true},
        {"image without source", withAsset(R"("images":[{"name":"x"}])"),
         "images[0]: needs either a uri or a bufferView", true},
        {"required extension", withAsset(R"("extensionsRequired":["KHR_draco_mesh_compression"])"),
         "extension KHR_draco_mesh_compression is not supported", true},
        // Skipped text is checked for nesting only: the rest is found when extras.vz is read.
        {"broken extras of a node in no scene",
         withAsset(R"("nodes":[{"extras":{"vz":{"tag":"x",}}}])"),
         "nodes[0].extras.vz: invalid JSON", true},
        {"deep extras",
         withAsset(R"("nodes":[{"extras":{"vz":)" + std::string(100, '[') + std::string(100, ']') +
                   "}}]"),
         "nested deeper than 64 levels", true},
    };
    for (const Malformed& c : cases) {
        Result r = loadJson(c.json);
        EXPECT_FALSE(r.problems.empty()) << c.name;
        // One fault can cause follow-up problems, so the expected text only has to be among those
        // reported, not be the sole one.
        EXPECT_THAT(r.problems, Contains(HasSubstr(c.problem)))
            << c.name << ": " << ::testing::PrintToString(r.problems);
        EXPECT_EQ(bool(r.document), c.document) << c.name;
    }
}

// The first sparse index, 1, is valid and the second, 7, is not, so the message has to name entry
// 1. The load reports the fault but keeps the document, and reading the accessor must then fail by
// itself, since a caller may go on despite the problem list.
TEST_F(GltfTest, SparseIndexPastCountFailsToRead) {
    ByteList bin;
    // The indices occupy bytes 0 and 1, two bytes of padding follow, and the values start at 4.
    // That matches the byteOffset in the JSON and makes 12 bytes in total.
    put<uint8_t>(bin, 1);
    put<uint8_t>(bin, 7);  // past count 2
    put<uint16_t>(bin, 0);
    putFloats(bin, {5, 6});
    write("b.bin", bin);
    Result r = loadJson(withAsset(R"("buffers":[{"uri":"b.bin","byteLength":12}],
      "bufferViews":[{"buffer":0,"byteLength":12}],
      "accessors":[{"componentType":5126,"count":2,"type":"SCALAR",
        "sparse":{"count":2,"indices":{"bufferView":0,"componentType":5121},
                  "values":{"bufferView":0,"byteOffset":4}}}])"));
    ASSERT_TRUE(r.document);
    EXPECT_THAT(r.problems, ElementsAre("accessors[0]: sparse.indices[1]: 7 is not below count 2"));
    EXPECT_THAT(readFloats(*r.document, 0).error, HasSubstr("7 is not below count 2"));
}

// What the validator calls an invalid float: the accessor is refused, naming the first element
// that holds one, dense or substituted by sparse values.
TEST_F(GltfTest, FloatDataHoldingNaNOrInfinityFailsToRead) {
    // Infinity is the fourth float. Read as two VEC3s it falls into element 1, while a SCALAR
    // accessor of count 3 stops just before it.
    ByteList bin;
    putFloats(bin, {0, 1, 2, std::numeric_limits<float>::infinity(), 4, 5});
    // The second view starts here, at byte 24: the sparse index 2, three bytes of padding, then
    // the NaN at byte 28. It replaces the third element of accessor 1, whose dense values are all
    // finite.
    put<uint8_t>(bin, 2);
    put<uint8_t>(bin, 0);
    put<uint16_t>(bin, 0);
    putFloats(bin, {std::numeric_limits<float>::quiet_NaN()});
    write("b.bin", bin);
    Result r = loadJson(withAsset(R"("buffers":[{"uri":"b.bin","byteLength":32}],
      "bufferViews":[{"buffer":0,"byteLength":24},{"buffer":0,"byteOffset":24,"byteLength":8}],
      "accessors":[
        {"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"},
        {"bufferView":0,"componentType":5126,"count":3,"type":"SCALAR",
         "sparse":{"count":1,"indices":{"bufferView":1,"componentType":5121},
                   "values":{"bufferView":1,"byteOffset":4}}},
        {"bufferView":0,"componentType":5126,"count":3,"type":"SCALAR"}])"));
    // The load itself reports nothing, because float contents are examined when an accessor is
    // read.
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.problems);
    EXPECT_EQ(readFloats(*r.document, 0).error, "accessors[0]: element 1 is NaN or infinite");
    EXPECT_THAT(readFloats(*r.document, 0).values, IsEmpty());
    EXPECT_EQ(readFloats(*r.document, 1).error, "accessors[1]: element 2 is NaN or infinite");
    // Accessor 2 uses the same view as the refused ones but only its finite part. The check
    // therefore covers the elements an accessor reads, not the whole view.
    EXPECT_THAT(floatsOf(*r.document, 2), ElementsAre(0, 1, 2));
}

// Files of a package past the cap are refused by their size alone: sparse files of zeros that
// would take seconds and gigabytes to read.
TEST_F(GltfTest, PackageFilesPastTheCapAreRefusedBeforeBeingRead) {
    // Growing an empty file with resize_file fills it with zeros that the file system usually need
    // not store, so the test stays quick even though each file is one byte past the cap.
    auto sparse = [&](const char* name) {
        fs::path path = write(name, "");
        fs::resize_file(path, Blob::kMaxFileBytes + 1);
        return path;
    };
    // 256 MiB is 268435456 bytes, and the files hold one more. A change to Blob::kMaxFileBytes
    // needs a change to this text.
    const std::string pastCap =
        "file of 268435457 bytes, past the limit of 256 MiB for a package file";
    // For the main file the cap is fatal in both formats: no document, and one problem that starts
    // with the file's path.
    for (const char* name : {"big.gltf", "big.glb"}) {
        fs::path path = sparse(name);
        Result r = load(path);
        EXPECT_FALSE(r.document);
        EXPECT_THAT(r.problems, ElementsAre(path.string() + ": " + pastCap));
    }
    sparse("big.bin");
    sparse("big.png");
    Result r = loadJson(withAsset(R"("buffers":[{"uri":"big.bin","byteLength":4}],
      "images":[{"uri":"big.png"}])"));
    ASSERT_TRUE(r.document);
    // The load reports the oversized buffer but not the image. The image's size comes up when
    // fetchImage asks for it.
    EXPECT_THAT(r.problems, ElementsAre(R"(buffers[0].uri: "big.bin": )" + pastCap));
    EXPECT_EQ(fetchImage(*r.document, 0).error, R"(images[0].uri: "big.png": )" + pastCap);
}

// Nodes 0, 1 and 2 form a ring, and node 3 is claimed by both 2 and 4. Cutting one link of the
// ring and one claim on node 3 is enough, hence the two problems at the end. Code that walks the
// hierarchy relies on the result being a forest, or it could recurse without end.
TEST_F(GltfTest, BrokenHierarchyIsCutToAForest) {
    Result r = loadJson(withAsset(
        R"("nodes":[{"children":[1]},{"children":[2]},{"children":[0,3]},{},{"children":[3]}])"));
    ASSERT_TRUE(r.document);
    const Document& doc = *r.document;
    // Rebuilds the parent of each node from the child lists. A node that already has one when it
    // is claimed again has two parents.
    std::vector<Index> parent(doc.nodes.size(), kNone);
    for (size_t i = 0; i < doc.nodes.size(); ++i)
        for (Index c : doc.nodes[i].children) {
            EXPECT_EQ(parent[c], kNone) << "node " << c << " has two parents";
            parent[c] = Index(i);
        }
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        size_t steps = 0;
        // A path to a root visits each node at most once, so with five nodes it takes at most five
        // steps. On a ring the walk would never reach kNone; the bound stops it at six, which the
        // check below reports.
        for (Index x = Index(i); x != kNone && steps <= doc.nodes.size(); x = parent[x]) ++steps;
        EXPECT_LE(steps, doc.nodes.size()) << "node " << i << " is on a cycle";
    }
    EXPECT_EQ(r.problems.size(), 2u) << ::testing::PrintToString(r.problems);
}

TEST_F(GltfTest, UrisStayInsideThePackageFolder) {
    // The target outside the package exists and has the requested 4 bytes, so "../x.bin" and the
    // symbolic link cannot fail merely because a file is missing.
    write(root_ / "x.bin", ByteList(4, 0));
    fs::create_symlink(root_ / "x.bin", dir_ / "link.bin");
    // The list covers parent steps written plainly and as percent escapes, where %2e is a dot and
    // %2F a slash, absolute paths, URIs with a scheme, a link that leads outside, a malformed
    // escape and an encoded zero byte. The C++ literal "C:\\\\x" puts two backslashes into the
    // JSON, which the parser reads as one.
    const char* uris[] = {"../x.bin",          "/etc/passwd", "%2e%2e/x.bin",
                          "%2E%2E%2Fx.bin",    "C:\\\\x",     "file:///etc/passwd",
                          "sub/../../x.bin",   "..",          "link.bin",
                          "http://host/x.bin", "%zz",         "a%00b",
                          "$HOME/x.bin"};
    for (const char* uri : uris) {
        Result r = loadJson(withAsset(R"("buffers":[{"uri":")" + std::string(uri) +
                                      R"(","byteLength":4}],"images":[{"uri":")" + uri + R"("}])"));
        ASSERT_TRUE(r.document) << uri;
        // A refused buffer stays in the document, so indices to it remain valid, but it has no
        // bytes present.
        EXPECT_EQ(r.document->buffers[0].present, 0u) << uri;
        EXPECT_THAT(r.problems, Contains(HasSubstr("buffers[0].uri:"))) << uri;
        EXPECT_THAT(r.problems, Contains(HasSubstr("images[0].uri:"))) << uri;
        // A caller that ignores the problems and fetches the image anyway must be refused too.
        EXPECT_FALSE(fetchImage(*r.document, 0).ok()) << uri;
    }
}

TEST_F(GltfTest, MalformedGlbYieldsProblems) {
    const ByteList good = glb(triangleJson(""), triangleBin());
    // Overwrites four bytes in a copy of the good file, so each case has a single fault. By the
    // layout glb() writes, offset 4 is the version, 8 the total length, 12 the JSON chunk's length
    // and 16 its type.
    auto patched = [&](size_t offset, uint32_t value) {
        ByteList b = good;
        std::memcpy(b.data() + offset, &value, sizeof value);
        return b;
    };
    // Reads the JSON chunk's length from its three low bytes, lowest first. That is enough for any
    // length below 16 MiB, and this one is far smaller.
    const size_t jsonLength = good[12] | good[13] << 8 | good[14] << 16;
    // The JSON text starts at 20, after the 12-byte header and the 8-byte chunk header, so the
    // binary chunk's length field comes directly after the text.
    const size_t binHeader = 20 + jsonLength;
    struct Case {
        const char* name;
        ByteList bytes;
        const char* problem;
        bool document;
    };
    // A fault before or in the JSON chunk leaves nothing to build a document from. The two cases
    // that expect a document have intact JSON and lose only the buffer data. A file cut short is
    // refused as a whole, because its header still claims the full length.
    const Case cases[] = {
        {"truncated header", ByteList(good.begin(), good.begin() + 8), "GLB header truncated",
         false},
        {"version 1", patched(4, 1), "GLB version 1 is not 2", false},
        {"length past file", patched(8, uint32_t(good.size() + 1)), "does not fit", false},
        {"length below header", patched(8, 4), "does not fit", false},
        {"JSON chunk too long", patched(12, 0xFFFFFFF0u), "GLB chunk 0: length 4294967280 exceeds",
         false},
        {"first chunk not JSON", patched(16, 0x004E4942), "no JSON chunk first", false},
        {"BIN chunk too long", patched(binHeader, uint32_t(good.size())), "GLB chunk 1: length",
         true},
        {"file cut short", ByteList(good.begin(), good.end() - 4), "does not fit", false},
        {"no BIN chunk", glb(triangleJson(""), {}), "no uri, and no GLB binary chunk", true},
        {"empty file", {}, "empty file", false},
    };
    write("img.png", "PNGDATA");
    for (const Case& c : cases) {
        Result r = load(write("p.glb", c.bytes));
        EXPECT_THAT(r.problems, Contains(HasSubstr(c.problem)))
            << c.name << ": " << ::testing::PrintToString(r.problems);
        EXPECT_EQ(bool(r.document), c.document) << c.name;
    }
}

// A file ending on a page boundary: the JSON parser reads past the text, which must stay
// inside what was read.
TEST_F(GltfTest, ReadsJsonEndingOnAPageBoundary) {
    std::string json = withAsset(R"("nodes":[{"name":"last"}])");
    // Inserts spaces before the closing brace until the text is exactly one page long. The brace
    // is then the last byte of the page, so a parser that looks ahead needs room beyond what the
    // file provides. Padding after the brace would leave harmless spaces at the end instead.
    json.insert(json.size() - 1, size_t(sysconf(_SC_PAGESIZE)) - json.size(), ' ');
    Result r = loadJson(json);
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.problems);
    EXPECT_EQ(r.document->nodes[0].name, "last");
}

// A missing file and a folder both end as one problem without a document, not as an exception.
TEST_F(GltfTest, UnreadableFilesAreProblems) {
    Result missing = load(dir_ / "none.gltf");
    EXPECT_FALSE(missing.document);
    EXPECT_THAT(missing.problems, ElementsAre(HasSubstr("No such file")));
    Result folder = load(dir_);
    EXPECT_FALSE(folder.document);
    EXPECT_THAT(folder.problems, ElementsAre(HasSubstr("not a regular file")));
}

TEST_F(GltfTest, ProblemListIsBounded) {
    std::string children;
    // Each of the 5000 children names node 99 in a document with one node, so each would be a
    // problem of its own.
    for (int i = 0; i < 5000; ++i) children += (i ? ",99" : "99");
    Result r = loadJson(withAsset(R"("nodes":[{"children":[)" + children + "]}]"));
    ASSERT_TRUE(r.document);
    // The last entry stands for the problems that were left out, so a reader can tell that the
    // list was cut.
    EXPECT_THAT(r.problems.back(), HasSubstr("more problems"));
    EXPECT_LT(r.problems.size(), 5000u);
}

// A package inside a larger file, read through a descriptor: the bytes of the range only, and no
// folder for file URIs to resolve in.
TEST_F(GltfTest, ReadsAPackageInsideALargerFile) {
    const std::string before = "header of the archive", after = "the rest of the archive";
    const ByteList package = glb(triangleJson(""), triangleBin());
    ByteList archive(before.begin(), before.end());
    archive.insert(archive.end(), package.begin(), package.end());
    archive.insert(archive.end(), after.begin(), after.end());
    // The image lies right beside the archive. The load still has to report it, which shows that
    // no folder is guessed from where the archive is.
    write("img.png", "PNGDATA");
    const fs::path path = write("archive.bin", archive);
    // Closes the descriptor on every way out of the test, including the early return of a failed
    // ASSERT.
    struct Fd {
        int fd;
        ~Fd() { ::close(fd); }
    } file{::open(path.c_str(), O_RDONLY)};
    ASSERT_GE(file.fd, 0);

    std::string error;
    // The package starts after the leading text, at before.size(). An offset or length that was
    // off would bring archive text into the GLB and break its header or its total length.
    auto blob = Blob::readRange(file.fd, before.size(), package.size(), error);
    ASSERT_TRUE(blob) << error;
    // The name given here is only a label for the package, as no file exists under that path.
    Result r = load(blob, "archive/p.glb");
    ASSERT_TRUE(r.document) << ::testing::PrintToString(r.problems);
    EXPECT_THAT(r.problems,
                ElementsAre(HasSubstr("images[0].uri: \"img.png\": no package folder")));
    EXPECT_EQ(r.document->scenes[0].name, "Main");
    EXPECT_THAT(floatsOf(*r.document, r.document->meshes[0].primitives[0].attribute("POSITION")),
                ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0));
    EXPECT_THAT(fetchImage(*r.document, 0).error, HasSubstr("no package folder"));
    // The caller may be using the same descriptor for its own reads, so readRange must not move
    // its position.
    EXPECT_EQ(::lseek(file.fd, 0, SEEK_CUR), 0) << "the descriptor's position stays";

    struct Range {
        uint64_t offset, length;
        const char* error;  // empty: the range reads
    };
    const uint64_t size = archive.size();
    // An empty range right at the end is valid, and one byte further is not. In the last two cases
    // offset plus length wraps to 0, so comparing the sum with the file size would wrongly accept
    // them.
    const Range ranges[] = {
        {0, size, ""},
        {size, 0, ""},
        {size - 1, 2, "reach past the end"},
        {size + 1, 0, "reach past the end"},
        {1, UINT64_MAX, "reach past the end"},
        {UINT64_MAX, 1, "reach past the end"},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(std::to_string(range.offset) + "+" + std::to_string(range.length));
        // Cleared so that a message left by the previous range cannot satisfy the check for this
        // one.
        error.clear();
        auto read = Blob::readRange(file.fd, range.offset, range.length, error);
        if (*range.error) {
            EXPECT_FALSE(read);
            EXPECT_THAT(error, HasSubstr(range.error));
        } else {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(read->bytes().size(), range.length);
        }
    }
    // A pipe has no size to check a range against, so it is refused even when nothing is to be
    // read.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    EXPECT_FALSE(Blob::readRange(pipe[0], 0, 0, error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    ::close(pipe[0]);
    ::close(pipe[1]);
    // The number still names the pipe end closed just above, so the call has to report failure for
    // a descriptor that is no longer open.
    EXPECT_FALSE(Blob::readRange(pipe[0], 0, 0, error)) << "a closed descriptor";
}

}  // namespace
