/*
 * Tests how a glTF package on disk becomes objects, components, materials, textures, meshes and
 * clips, and how its faults are reported. The fixture writes the JSON text, a binary buffer and an
 * image to a temporary directory; loading puts file and asset faults into problems, building a
 * scene adds node faults to the engine's errors, and the validator returns both kinds without
 * building into the engine. A registered test component has a field of each kind a package can
 * set, and its static counter shows when and how often components were created. Buffer and image
 * are read late, on first use, so several tests change the files between the load and that use.
 * Data files must therefore be in place before the load, and each change has to come at its exact
 * point in the sequence.
 */
#include "platform/loader/package.h"
#include "support/png_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {
// Packages give a mode either by name or by number, so the order counts: "Fast" is 2, and a plain
// 1 means Slow.
enum class Mode { Off, Slow, Fast };
}

// A specialization of a vz template has to stand in a namespace that encloses vz, so the unnamed
// namespace is closed before it and opened again after it. It also has to come before the
// registration that uses the names.
template <>
struct vz::EnumNames<Mode> {
    // Indexed by the enumerator's value, so the names must keep the order of the enum and the
    // array its size.
    static constexpr std::array<const char*, 3> names{"Off", "Slow", "Fast"};
};

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

// One field of every kind a package can set, and what onCreate saw.
class Probe : public vz::Component {
    VZ_COMPONENT(Probe)
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    vz::Vec3 offset;
    vz::Color tint;
    vz::Quat turn;
    Mode mode = Mode::Off;
    vz::Curve curve;
    std::vector<float> steps;
    vz::Ref<vz::Object> target;
    std::vector<vz::Ref<vz::Object>> slots;
    vz::Ref<Probe> peer;
    vz::Ref<vz::Material> mat;
    vz::Ref<vz::Texture> icon;
    vz::Ref<vz::AnimationClip> clip;

    // Shared by all probes and not reset by itself: the fixture sets it to zero before each test.
    static inline int created = 0;
    // Tells three outcomes apart: onCreate never ran, it ran without a peer, or it ran and read
    // the peer's label. An empty text would mean that the peer existed but its fields were not set
    // yet.
    std::string peerLabelAtCreate = "(not created)";

  protected:
    void onCreate() override {
        ++created;
        // Reads another component's field at the moment of creation, which is what shows whether
        // the whole scene had its fields set by then.
        peerLabelAtCreate = peer ? peer->label : "(no peer)";
    }
};

// Packages know the type as "PkgTestProbe", not by its class name. A new field of Probe must be
// listed here before a package can set it; created and peerLabelAtCreate are left out, being
// results and not input.
VZ_REGISTER(Probe, "PkgTestProbe", VZ_FIELDS(t, flag); VZ_FIELDS(t, count); VZ_FIELDS(t, speed);
            VZ_FIELDS(t, label); VZ_FIELDS(t, offset); VZ_FIELDS(t, tint); VZ_FIELDS(t, turn);
            VZ_FIELDS(t, mode); VZ_FIELDS(t, curve); VZ_FIELDS(t, steps); VZ_FIELDS(t, target);
            VZ_FIELDS(t, slots); VZ_FIELDS(t, peer); VZ_FIELDS(t, mat); VZ_FIELDS(t, icon);
            VZ_FIELDS(t, clip))

using vztest::kPng;

// Appends the values' bytes in the host's order, which matches glTF's little-endian buffers on a
// little-endian host. The callers name T, so that plain literals such as 0 and 1 are stored as
// floats or as 16-bit integers.
template <typename T>
void put(std::vector<uint8_t>& out, std::initializer_list<T> values) {
    for (T v : values) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof v);
        out.insert(out.end(), raw, raw + sizeof raw);
    }
}

// Key times [0, 1] at 0, translations at 8, triangle positions at 32, uint16 indices at 68.
std::vector<uint8_t> sampleBin() {
    std::vector<uint8_t> bin;
    // Two floats fill bytes 0 to 7. The offsets here are repeated in the buffer views of
    // kSampleData and in the tests that patch single bytes, so a change in size has to be carried
    // to both.
    put<float>(bin, {0, 1});
    put<float>(bin, {0, 0, 0, 0, 1, 0});
    put<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Three indices and one zero as padding: 68 + 4 * 2 = 76 bytes, the declared length of the
    // buffer. The view covers 6 bytes, so the padding is never read as an index.
    put<uint16_t>(bin, {0, 1, 2, 0});
    return bin;
}

// The accessors of sampleBin(), closing a package: key times, translations, triangle
// positions, indices.
const std::string kSampleData = R"(
  "buffers": [{"uri": "data.bin", "byteLength": 76}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 8},
    {"buffer": 0, "byteOffset": 8, "byteLength": 24},
    {"buffer": 0, "byteOffset": 32, "byteLength": 36},
    {"buffer": 0, "byteOffset": 68, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
    {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// A car with doors, a UI panel, a second scene, a material, a texture, a mesh and a clip.
const std::string kSample = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Main", "nodes": [0, 3]}, {"name": "Other", "nodes": [5]}],
  "nodes": [
    {"name": "Car", "translation": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068],
     "scale": [2, 2, 2], "children": [1, 2],
     "extras": {"vz": {"tag": "APIcontrol", "components": [{"type": "PkgTestProbe", "fields": {
       "flag": true, "count": -3, "speed": 2.5, "label": "car", "offset": [1, 2, 3],
       "tint": [0.5, 0.25, 1], "turn": [0, 0, 0, 2], "mode": "Fast",
       "curve": {"curve": [[0, 0, 0, 0], [1, 1, 0, 0]]}, "steps": [1, 2],
       "target": {"node": "Car/DoorRF"},
       "slots": [{"node": "Car/DoorLF"}, {"node": 4}, null],
       "peer": {"node": "UI/Panel", "component": "PkgTestProbe"},
       "mat": {"material": "Paint"}, "icon": {"sprite": "Wrap"}, "clip": {"clip": 0}}}]}}},
    {"name": "DoorLF", "mesh": 0},
    {"name": "DoorRF", "extras": {"vz": {"active": false}}},
    {"name": "UI", "children": [4]},
    {"name": "Panel", "extras": {"vz": {"components": [
       {"type": "PkgTestProbe", "fields": {"label": "panel", "mode": 1}}]}}},
    {"name": "Elsewhere"}
  ],
  "materials": [{"name": "Paint",
    "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1], "metallicFactor": 0.5,
                             "roughnessFactor": 0.25, "baseColorTexture": {"index": 0}},
    "emissiveFactor": [0, 1, 0],
    "extras": {"vz": {"properties": {"_Sparkle": 0.75, "_Tint": [0, 0, 1],
                                     "_albedo": {"texture": "Wrap"}}}}}],
  "textures": [{"source": 0}],
  "images": [{"name": "Wrap", "uri": "wrap.png"}],
  "meshes": [{"name": "Tri", "primitives": [
    {"attributes": {"POSITION": 2}, "indices": 3, "material": 0}]}],
  "animations": [{"name": "Open",
    "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}],
    "samplers": [{"input": 0, "output": 1}]}],
)" + kSampleData;

class PackageTest : public vztest::CoreTest {
  protected:
    // Runs once for the suite, before its first fixture is constructed, so Probe's type has been
    // asked for before any package names it. PackageFaultTest inherits this.
    static void SetUpTestSuite() { Probe::staticType(); }
    PackageTest() {
        // mkdtemp replaces the X characters in place and so needs a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "vz_package_XXXXXX").string();
        dir = mkdtemp(pattern.data());
        // The sample packages name these two files by relative uri, so they stand beside the glTF
        // file. Tests that need other contents overwrite them before loading.
        writeFile("data.bin", sampleBin());
        writeFile("wrap.png", kPng);
        // The counter is static and would otherwise carry over the probes of the previous test.
        Probe::created = 0;
    }
    ~PackageTest() override { fs::remove_all(dir); }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // when the function returns. An existing file is truncated and rewritten in place, not
        // replaced by a new one; the tests of changed files depend on that difference.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    fs::path writeGltf(const std::string& json, const std::string& name = "package.gltf") {
        // Without a name, each call overwrites the same package.gltf, even while a package loaded
        // from it is still in use.
        std::ofstream(dir / name) << json;
        return dir / name;
    }
    std::shared_ptr<vz::Package> load(const std::string& json) {
        // Cleared so that problems holds the lines of this load alone, also when a test loads
        // twice.
        problems.clear();
        return vz::Package::load(writeGltf(json), problems);
    }
    vz::Object& at(std::string_view path) {
        vz::Object* o = scene.find(path);
        // Throwing ends the test with the missing path in its message, where a null result would
        // be dereferenced. Only the fixture's own scene is searched; other scenes need their own
        // find().
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }

    fs::path dir;
    std::vector<std::string> problems;
};

TEST_F(PackageTest, NodesBecomeObjectsWithTransformHierarchyTagsAndActivity) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    EXPECT_THAT(problems, IsEmpty());
    EXPECT_THAT(package->sceneNames(), ElementsAre("Main", "Other"));
    EXPECT_TRUE(package->hasScene("Other"));
    // Scene names are matched with their case: "main" is not "Main".
    EXPECT_FALSE(package->hasScene("main"));

    package->buildScene("Main", scene);
    EXPECT_THAT(errors(), IsEmpty());
    ASSERT_EQ(scene.roots().size(), 2u);
    // Roots come in the order of the scene's node list [0, 3].
    EXPECT_EQ(scene.roots()[0]->name(), "Car");
    EXPECT_EQ(scene.roots()[1]->name(), "UI");
    vz::Object& car = at("Car");
    ASSERT_EQ(car.children().size(), 2u);
    EXPECT_EQ(car.children()[0]->name(), "DoorLF");
    EXPECT_EQ(car.children()[1]->name(), "DoorRF");
    EXPECT_EQ(car.localPosition(), (vz::Vec3{1, 2, 3}));
    // The rotation is written x, y, z, w. A half angle with sine and cosine 0.7071068 is 45
    // degrees, so this is a turn of 90 degrees about y.
    EXPECT_EQ(car.localRotation(), vz::Quat::euler({0, 90, 0}));
    EXPECT_EQ(car.localScale(), (vz::Vec3{2, 2, 2}));
    EXPECT_EQ(car.tag(), "APIcontrol");
    EXPECT_TRUE(car.activeSelf());
    EXPECT_FALSE(at("Car/DoorRF").activeSelf());
    // Node 5 is listed only under "Other", so building "Main" must leave it out.
    EXPECT_EQ(scene.find("Elsewhere"), nullptr);

    vz::Scene& other = engine().createScene("Other");
    package->buildScene("Other", other);
    ASSERT_EQ(other.roots().size(), 1u);
    EXPECT_EQ(other.roots()[0]->name(), "Elsewhere");

    package->buildScene("Missing", engine().createScene("Missing"));
    // An unknown scene is an error line and no exception. The list holds this line alone, so the
    // two builds before it added nothing, and the package is named by its file name without the
    // directory.
    EXPECT_THAT(errors(), ElementsAre("package \"package.gltf\" has no scene \"Missing\""));
}

TEST_F(PackageTest, FieldsOfEveryKindAndReferencesForwardByPathIndexAndComponent) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    package->buildScene("Main", scene);
    EXPECT_THAT(errors(), IsEmpty());
    auto* probe = at("Car").getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -3);
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "car");
    EXPECT_EQ(probe->offset, (vz::Vec3{1, 2, 3}));
    // The package gives three numbers; the alpha left out becomes 1.
    EXPECT_EQ(probe->tint, (vz::Color{0.5f, 0.25f, 1, 1}));
    // The package gives [0, 0, 0, 2], four numbers of length 2 along w, and the field has to
    // compare equal to the default rotation.
    EXPECT_EQ(probe->turn, vz::Quat{});
    EXPECT_EQ(probe->mode, Mode::Fast);
    EXPECT_EQ(probe->curve.keys().size(), 2u);
    EXPECT_THAT(probe->steps, ElementsAre(1, 2));

    // A forward reference: Car is node 0 and DoorRF node 2, so the target comes later in the scene
    // than the field that names it.
    EXPECT_EQ(probe->target.get(), &at("Car/DoorRF"));
    ASSERT_EQ(probe->slots.size(), 3u);
    EXPECT_EQ(probe->slots[0].get(), &at("Car/DoorLF"));
    // This slot names its node by number, 4, where the first one uses a path. The null after it
    // stays as an empty reference, so the list keeps its three places.
    EXPECT_EQ(probe->slots[1].get(), &at("UI/Panel"));
    EXPECT_EQ(probe->slots[2].get(), nullptr);
    auto* panel = at("UI/Panel").getComponent<Probe>();
    EXPECT_EQ(probe->peer.get(), panel);
    // Given as the number 1 in the package.
    EXPECT_EQ(panel->mode, Mode::Slow);

    EXPECT_EQ(probe->mat.get(), package->material("Paint"));
    // The package writes this reference with the key "sprite", which a texture field takes as well
    // as "texture". The texture has no name of its own and is found under that of its image,
    // "Wrap".
    EXPECT_EQ(probe->icon.get(), package->texture("Wrap"));
    EXPECT_EQ(probe->clip.get(), package->clip("Open"));
    // The three comparisons above would also hold if both sides were null, so the references are
    // checked to be set as well.
    EXPECT_NE(probe->mat.get(), nullptr);
    EXPECT_NE(probe->icon.get(), nullptr);
    EXPECT_NE(probe->clip.get(), nullptr);
}

TEST_F(PackageTest, OnCreateRunsOnceEveryFieldOfTheSceneIsSet) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    package->buildScene("Main", scene);
    // Car's peer comes later in the scene, yet its fields were set before Car's onCreate.
    EXPECT_EQ(at("Car").getComponent<Probe>()->peerLabelAtCreate, "panel");
    // One probe on Car and one on Panel, each created a single time.
    EXPECT_EQ(Probe::created, 2);
}

TEST_F(PackageTest, StepwiseBuildCreatesObjectsOverCallsAndComponentsAtFinish) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    // "Main" has five objects: Car, DoorLF, DoorRF, UI and Panel. Progress is the share of them
    // made so far.
    auto build = package->beginScene("Main", scene);
    ASSERT_TRUE(build);
    // Asking for a scene that does not exist gives null and leaves the build already begun on the
    // same scene untouched.
    EXPECT_EQ(package->beginScene("Nope", scene), nullptr);
    EXPECT_EQ(build->progress(), 0);

    // Two of five objects, so 2 / 5 = 0.4. They are made parent first, in the order of the
    // children: Car and DoorLF exist, DoorRF does not yet.
    EXPECT_FALSE(build->advance(2));
    EXPECT_FLOAT_EQ(build->progress(), 0.4f);
    EXPECT_NE(scene.find("Car/DoorLF"), nullptr);
    EXPECT_EQ(scene.find("Car/DoorRF"), nullptr);
    // Car declares a probe, but a field may refer to an object not made yet, so components wait
    // for finish().
    EXPECT_TRUE(at("Car").components().empty());

    EXPECT_FALSE(build->advance(2));
    EXPECT_FLOAT_EQ(build->progress(), 0.8f);
    // Only Panel is left, fewer than the two allowed, and the call returns true because no object
    // remains. Still no probe has been created at this point.
    EXPECT_TRUE(build->advance(2));
    EXPECT_FLOAT_EQ(build->progress(), 1);
    EXPECT_EQ(Probe::created, 0);

    build->finish();
    EXPECT_EQ(Probe::created, 2);
    EXPECT_EQ(at("Car").getComponent<Probe>()->peerLabelAtCreate, "panel");
    // A second finish() must do nothing: neither another onCreate nor a second probe on Car.
    build->finish();
    EXPECT_EQ(Probe::created, 2);
    EXPECT_EQ(at("Car").components().size(), 1u);
}

TEST_F(PackageTest, MaterialsCarryPbrValuesAndExtraProperties) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    vz::Material* paint = package->material("Paint");
    ASSERT_NE(paint, nullptr);
    // Materials are also found by their index written as text. The package has one material, so
    // "1" finds nothing.
    EXPECT_EQ(package->material("0"), paint);
    EXPECT_EQ(package->material("1"), nullptr);
    EXPECT_EQ(paint->name, "Paint");
    // The base colour is stored under two property names, and both have to give the same value.
    EXPECT_EQ(paint->getColor("_BaseColor"), (vz::Color{1, 0, 0, 1}));
    EXPECT_EQ(paint->getColor("_Color"), (vz::Color{1, 0, 0, 1}));
    EXPECT_EQ(paint->getFloat("_Metallic"), 0.5f);
    EXPECT_EQ(paint->getFloat("_Roughness"), 0.25f);
    // Derived from the roughness: 1 - 0.25 = 0.75.
    EXPECT_EQ(paint->getFloat("_Glossiness"), 0.75f);
    // glTF gives three numbers here; the alpha is filled in as 1.
    EXPECT_EQ(paint->getColor("_EmissionColor"), (vz::Color{0, 1, 0, 1}));
    EXPECT_EQ(paint->getTexture("_MainTex").get(), package->texture("Wrap"));
    // The material names no normal texture, so the property is absent and not an empty entry.
    EXPECT_FALSE(paint->hasProperty("_BumpMap"));
    EXPECT_EQ(paint->getFloat("_Sparkle"), 0.75f);
    EXPECT_EQ(paint->getColor("_Tint"), (vz::Color{0, 0, 1, 1}));
    EXPECT_EQ(paint->getTexture("_albedo").get(), package->texture("Wrap"));
}

TEST_F(PackageTest, AMaterialPropertyOfNoKnownFormIsAProblemAndTheRestLoads) {
    std::string json = kSample;
    // The 16 characters replaced are exactly "_Sparkle": 0.75 with its quotes. In its place come a
    // boolean, which is no property form, and texture index 9 in a package with one texture.
    json.replace(json.find("\"_Sparkle\": 0.75"), 16, R"("_Bad": true, "_Gone": {"texture": 9})");
    auto package = load(json);
    ASSERT_TRUE(package);
    // Material faults are found by the load itself and land in problems, before any scene is
    // built.
    EXPECT_THAT(problems,
                ElementsAre("materials[0] \"Paint\": extras.vz.properties._Bad: expected a "
                            "number, [r, g, b(, a)] or {\"texture\": <name or index>}, got boolean",
                            "materials[0] \"Paint\": extras.vz.properties._Gone: texture index 9 "
                            "out of range"));
    // _Tint comes after the two faulty properties and must still be read.
    EXPECT_EQ(package->material("Paint")->getColor("_Tint"), (vz::Color{0, 0, 1, 1}));
}

TEST_F(PackageTest, MeshNodesGetARendererWithTheSharedMeshAndItsMaterials) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    package->buildScene("Main", scene);
    auto* renderer = at("Car/DoorLF").getComponent<vz::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh.get(), package->mesh("Tri"));
    // One material for each primitive of the mesh, and Tri has a single primitive.
    ASSERT_EQ(renderer->materials.size(), 1u);
    EXPECT_EQ(renderer->material(), package->material("Paint"));
    // Car has no mesh of its own; a child's mesh gives the parent no renderer.
    EXPECT_EQ(at("Car").getComponent<vz::MeshRenderer>(), nullptr);

    const auto& primitives = renderer->mesh->primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_THAT(primitives[0].positions, ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0));
    // The accessor counts three indices, so the padding after them in the buffer does not show up.
    EXPECT_THAT(primitives[0].indices, ElementsAre(0, 1, 2));
    // The mesh has no NORMAL attribute. Normals stay empty and are not computed, and that is not a
    // problem either.
    EXPECT_THAT(primitives[0].normals, IsEmpty());
    EXPECT_THAT(renderer->mesh->problems(), IsEmpty());
}

TEST_F(PackageTest, ADeclaredMeshRendererConfiguresTheOneTheMeshMade) {
    std::string json = kSample;
    // The 29 characters replaced are the whole DoorLF node. The new one keeps its mesh and
    // declares a MeshRenderer on top, with one null material.
    json.replace(json.find(R"({"name": "DoorLF", "mesh": 0})"), 29,
                 R"({"name": "DoorLF", "mesh": 0, "extras": {"vz": {"components": [
                      {"type": "MeshRenderer", "fields": {"materials": [null]}}]}}})");
    auto package = load(json);
    ASSERT_TRUE(package);
    package->buildScene("Main", scene);
    EXPECT_THAT(errors(), IsEmpty());
    auto renderers = at("Car/DoorLF").getComponents<vz::MeshRenderer>();
    // Adding the declared component as a second renderer would give two here. The declaration sets
    // only the materials, so the mesh stays the one from the node.
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->mesh.get(), package->mesh("Tri"));
    EXPECT_EQ(renderers[0]->material(), nullptr);
}

TEST_F(PackageTest, TexturesDecodeOnlyWhenTheirPixelsAreAskedFor) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    package->buildScene("Main", scene);
    vz::Texture* wrap = package->texture("Wrap");
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(package->texture("0"), wrap);
    // Checked after the build on purpose: Car's icon and the material refer to this texture, and
    // neither reference may decode it. Until then the width is 0.
    EXPECT_FALSE(wrap->decoded());
    EXPECT_EQ(wrap->width(), 0);

    // This call does the decoding, so it must come after the checks above. The image is 2 by 1
    // pixels at four bytes each, hence 8 bytes.
    ASSERT_EQ(wrap->pixels().size(), 8u);
    EXPECT_TRUE(wrap->decoded());
    EXPECT_EQ(wrap->width(), 2);
    EXPECT_EQ(wrap->height(), 1);
    EXPECT_EQ(wrap->pixels()[0], 255);
    EXPECT_EQ(wrap->pixels()[7], 128);
}

TEST_F(PackageTest, ACorruptOrMissingImageIsAnErrorWhenUsed) {
    std::vector<uint8_t> corrupt = kPng;
    // Cut short, the file is still there but cannot be decoded. The load succeeds all the same,
    // since images are not decoded then.
    corrupt.resize(40);
    writeFile("wrap.png", corrupt);
    auto package = load(kSample);
    ASSERT_TRUE(package);
    vz::Texture* wrap = package->texture("Wrap");
    EXPECT_THAT(wrap->pixels(), IsEmpty());
    // Asking again after the failure gives false again, with the reason in error().
    EXPECT_FALSE(wrap->decode());
    EXPECT_THAT(wrap->error(), HasSubstr("texture \"Wrap\": cannot decode image"));

    fs::remove(dir / "wrap.png");
    package = load(kSample);
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->texture("Wrap")->decode());
    // A missing file is not a load failure either; the error then points to the uri in the package
    // and not to the decoder.
    EXPECT_THAT(package->texture("Wrap")->error(), HasSubstr("images[0].uri"));
}

TEST_F(PackageTest, AnimationsBecomeClipsTargetingNodePaths) {
    auto package = load(kSample);
    ASSERT_TRUE(package);
    vz::AnimationClip* open = package->clip("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(package->clip("0"), open);
    EXPECT_EQ(open->name, "Open");
    ASSERT_EQ(open->channels.size(), 1u);
    const auto& channel = open->channels[0];
    // The channel names node 1 by index; the clip holds the path from the scene root instead.
    EXPECT_EQ(channel.target, "Car/DoorLF");
    EXPECT_EQ(channel.path, vz::AnimationClip::Path::Translation);
    // The sampler names no interpolation, and linear is glTF's default.
    EXPECT_EQ(channel.interpolation, vz::AnimationClip::Interpolation::Linear);
    EXPECT_THAT(channel.times, ElementsAre(0, 1));
    // Two keys of three values each, laid end to end: (0, 0, 0) and then (0, 1, 0).
    EXPECT_THAT(channel.values, ElementsAre(0, 0, 0, 0, 1, 0));
}

TEST_F(PackageTest, AClipChannelWhoseKeysDoNotMatchIsDroppedAndReported) {
    std::string json = kSample;
    // Rotation keys need four values each; the output holds three.
    json.replace(json.find("\"path\": \"translation\""), 21, "\"path\": \"rotation\"");
    auto package = load(json);
    ASSERT_TRUE(package);
    // The output accessor has two elements of three floats, 6 values, while two rotation keys need
    // 2 * 4 = 8.
    EXPECT_THAT(problems,
                ElementsAre("animations[0].channels[0]: 6 output values for 2 keys of 4"));
    // Only the channel is dropped; the clip is still there under its name.
    EXPECT_THAT(package->clip("Open")->channels, IsEmpty());
}

// One node per fault, each under Root; every probe also sets "label", which must still load.
struct Fault {
    // JSON text placed as the value of the node's extras.vz; it need not be an object, since some
    // faults are about just that.
    const char* vz;
    // What follows the scene and node path in the expected line; writeFaults() puts that prefix
    // before it.
    const char* message;
};

// Each entry must cause exactly one line, because the complete lists are compared. Row i becomes
// node i + 2, so node 1 is the one outside the scene, and 99 has to stay beyond the last node if
// rows are added. Root carries no component, which is what the peer and onClick rows depend on.
const Fault kFaults[] = {
    {R"({"components": [{"type": "NoSuchType"}]})", R"(unknown component type "NoSuchType")"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"nosuch": 1, "label": "ok"}}]})",
     R"(PkgTestProbe: unknown field "nosuch")"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"count": "three", "label": "ok"}}]})",
     "PkgTestProbe.count: expected a number, got text"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"count": 1.5, "label": "ok"}}]})",
     "PkgTestProbe.count: expected an integer in range"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"offset": [1, 2], "label": "ok"}}]})",
     "PkgTestProbe.offset: expected 3 numbers, got 2"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"mode": "Warp", "label": "ok"}}]})",
     R"(PkgTestProbe.mode: unknown value "Warp")"},
    {R"({"components": [{"type": "PkgTestProbe",
         "fields": {"target": {"node": "Root/Missing"}, "label": "ok"}}]})",
     R"(PkgTestProbe.target: no node "Root/Missing")"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"target": {"node": 99}, "label": "ok"}}]})",
     "PkgTestProbe.target: node index 99 out of range"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"target": {"node": 1}, "label": "ok"}}]})",
     R"(PkgTestProbe.target: node 1 is not in scene "Faults")"},
    {R"({"components": [{"type": "PkgTestProbe",
         "fields": {"slots": [{"node": "Root"}, {"material": 0}], "label": "ok"}}]})",
     R"(PkgTestProbe.slots: [1]: expected {"node": <path or index>}, got {"material": ...})"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"peer": {"node": "Root"}, "label": "ok"}}]})",
     R"(PkgTestProbe.peer: node "Root" has no component of the field's type)"},
    {R"({"components": [{"type": "PkgTestProbe",
         "fields": {"mat": {"material": "Nope"}, "label": "ok"}}]})",
     R"(PkgTestProbe.mat: no material "Nope")"},
    {R"({"components": [{"type": "PkgTestProbe",
         "fields": {"mat": {"texture": "Nope"}, "label": "ok"}}]})",
     R"(PkgTestProbe.mat: expected {"material": <name or index>}, got {"texture": ...})"},
    {R"({"components": [{"type": "PkgTestProbe",
         "fields": {"mat": {"material": true}, "label": "ok"}}]})",
     "PkgTestProbe.mat: expected a material name or index, got boolean"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"clip": {"clip": 7}, "label": "ok"}}]})",
     "PkgTestProbe.clip: clip index 7 out of range"},
    {R"({"components": [{"type": "PkgTestProbe", "fields": {"icon": 3, "label": "ok"}}]})",
     "PkgTestProbe.icon: expected {\"texture\": <name or index>}, got number"},
    {R"({"components": [{"type": "Button",
         "fields": {"onClick": [{"node": "Root", "operation": "Nope"}]}}]})",
     R"(Button.onClick: [0]: no component of "Root" has an operation "Nope")"},
    {R"({"components": [{"type": "Button",
         "fields": {"onClick": [{"node": "Root/Missing", "operation": "Nope"}]}}]})",
     R"(Button.onClick: no node "Root/Missing")"},
    {R"({"tag": 5})", "extras.vz.tag: expected a text, got number"},
    {R"({"active": "no"})", "extras.vz.active: expected a boolean, got text"},
    {R"({"colour": 1})", R"(extras.vz: unknown key "colour")"},
    {R"({"components": {"type": "PkgTestProbe"}})",
     "extras.vz.components: expected an array, got object"},
    {R"({"components": [5]})", "extras.vz.components[0]: expected an object, got number"},
    {R"({"components": [{"type": "PkgTestProbe", "feilds": {}, "fields": {"label": "ok"}}]})",
     R"(extras.vz.components[0]: unknown key "feilds")"},
    {R"({"components": [{"fields": {}}]})",
     "extras.vz.components[0].type: expected a component type name, got nothing"},
    {R"({"components": [{"type": "MeshRenderer", "fields": [1]}]})",
     "MeshRenderer: fields: expected an object, got array"},
    {R"([1])", "extras.vz: expected an object, got array"},
};

// The table is turned into one package with all faults at once, so that a build and the validator
// can be compared against the same list.
class PackageFaultTest : public PackageTest {
  protected:
    // Scene "Faults": node 0 "Root" with one child per fault; node 1 "Outside" in scene "Spare".
    fs::path writeFaults() {
        std::string nodes, children;
        for (size_t i = 0; i < std::size(kFaults); ++i) {
            // Nodes 0 and 1 are Root and Outside, so the first case is node 2.
            children += (i ? ", " : "") + std::to_string(i + 2);
            // Each node starts with its comma, as the text is appended straight after the Outside
            // node.
            nodes += ",\n{\"name\": \"Case" + std::to_string(i) +
                     "\", \"extras\": {\"vz\": " + kFaults[i].vz + "}}";
            // Filled as the nodes are written, so expected is empty until writeFaults() has run,
            // and a second call in the same test would list every line twice.
            expected.push_back("scene \"Faults\" node \"Root/Case" + std::to_string(i) +
                               "\": " + kFaults[i].message);
        }
        return writeGltf(R"({"asset": {"version": "2.0"},
            "scenes": [{"name": "Faults", "nodes": [0]}, {"name": "Spare", "nodes": [1]}],
            "materials": [{"name": "Paint"}],
            "nodes": [{"name": "Root", "children": [)" +
                         children + R"(]}, {"name": "Outside"})" + nodes + "]}");
    }

    std::vector<std::string> expected;
};

TEST_F(PackageFaultTest, EachProblemIsAnErrorLineWithItsNodePathAndTheRestLoads) {
    fs::path path = writeFaults();
    auto package = vz::Package::load(path, problems);
    ASSERT_TRUE(package);
    // Faults inside a node's extras.vz do not show up when loading; they are reported by the build
    // of the scene that holds the node.
    EXPECT_THAT(problems, IsEmpty());
    package->buildScene("Faults", scene);
    // The whole set is compared in any order, so an extra line fails the test just as a missing
    // one does.
    EXPECT_THAT(errors(), UnorderedElementsAreArray(expected));
    int probes = 0;
    scene.forEachObject([&](vz::Object& o) {
        for (Probe* p : o.getComponents<Probe>()) {
            ++probes;
            // The label comes after the faulty member in the table's rows, so it shows that
            // reading went on past the fault.
            EXPECT_EQ(p->label, "ok") << o.name();
        }
    });
    // Guards the loop above against passing with nothing to look at. Sixteen rows of the table
    // hold a probe with a type and a label, so the bound leaves room for one fewer.
    EXPECT_GE(probes, 15);
    // A probe with a faulty field is still created, and exactly once.
    EXPECT_EQ(Probe::created, probes);
}

TEST_F(PackageFaultTest, TheValidatorListsTheSameProblemsWithoutWakingAnything) {
    fs::path path = writeFaults();
    // The same list as for the build, character for character, though no scene has been built
    // here.
    EXPECT_THAT(vz::Package::check(path), UnorderedElementsAreArray(expected));
    EXPECT_EQ(Probe::created, 0);
    // The one scene is the fixture's own, still empty: the validator leaves no scene or object
    // behind in the engine.
    EXPECT_TRUE(engine().scenes().size() == 1 && scene.roots().empty());
}

TEST_F(PackageTest, TheValidatorPassesACleanPackageAndListsFileAndAssetProblems) {
    EXPECT_THAT(vz::Package::check(writeGltf(kSample)), IsEmpty());
    EXPECT_EQ(Probe::created, 0);

    // Thirty bytes cannot be decoded. A load would not notice, but the validator decodes every
    // image it lists.
    std::vector<uint8_t> corrupt(kPng.begin(), kPng.begin() + 30);
    writeFile("wrap.png", corrupt);
    std::string json = kSample;
    // Accessor 2 holds the float positions, which cannot serve as indices.
    json.replace(json.find("\"indices\": 3"), 12, "\"indices\": 2");
    // Child 40 does not exist, while the valid child 4 stays in front of it, so the message has to
    // name position 1.
    json.replace(json.find("\"children\": [4]"), 15, "\"children\": [4, 40]");
    auto listed = vz::Package::check(writeGltf(json));
    // The order is part of the check: nodes first, then meshes, then textures.
    EXPECT_THAT(listed, ElementsAre(HasSubstr("nodes[3].children[1]: index 40 out of range"),
                                    HasSubstr("meshes[0].primitives[0].indices: "),
                                    HasSubstr("texture \"Wrap\": cannot decode image")));

    // A file that is not there gives one line naming it, and no exception.
    EXPECT_THAT(vz::Package::check(dir / "absent.gltf"), ElementsAre(HasSubstr("absent.gltf")));
    // JSON that stops in the middle, written under another name so that package.gltf is left
    // alone.
    writeGltf("{\"asset\": ", "broken.gltf");
    EXPECT_THAT(vz::Package::check(dir / "broken.gltf"), Not(IsEmpty()));
}

TEST_F(PackageTest, TheValidatorListsFloatDataHoldingNaNOrInfinity) {
    std::vector<uint8_t> bin = sampleBin();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Translations start at byte 8 and y is the second float, so 8 + 4 = 12.
    std::memcpy(bin.data() + 12, &nan, sizeof nan);  // the first translation's y
    // Positions start at byte 32 and one takes 12 bytes, so the second begins at 32 + 12 = 44.
    std::memcpy(bin.data() + 44, &inf, sizeof inf);  // the second position's x
    writeFile("data.bin", bin);
    // Elements are counted as whole vectors, not floats: byte 12 is in element 0 of its accessor,
    // byte 44 in element 1. The bad positions are dropped altogether, which leaves the mesh with
    // no vertices and causes the third line.
    EXPECT_THAT(vz::Package::check(writeGltf(kSample)),
                ElementsAre("animations[0].channels[0]: output: accessors[1]: element 0 is NaN "
                            "or infinite",
                            "meshes[0].primitives[0].attributes.POSITION: accessors[2]: element 1 "
                            "is NaN or infinite",
                            // the indices then have no vertices to index
                            HasSubstr("index 2 is not below the vertex count 0")));
}

// A package keeps the text it read: its files truncated and rewritten in place on disk neither
// change nor break the scenes it builds afterwards. A buffer is read when a mesh first uses it, so
// a rewritten buffer is that mesh's problem, never bytes of another version or a fault.
TEST_F(PackageTest, FilesRewrittenOnDiskLeaveTheLoadedPackageAsItWas) {
    // Pages of white space first, so that the nodes' texts lie past the end of the rewritten file.
    auto package = load(std::string(3 * 4096, ' ') + kSample);
    ASSERT_TRUE(package);
    // The change has to come after the load and before the build, since the build is what reads
    // the nodes' texts.
    writeGltf("{}");
    // Three bytes where the package was loaded with 76.
    writeFile("data.bin", {1, 2, 3});

    package->buildScene("Main", scene);
    // DoorLF has its renderer by now, yet the changed buffer is no error: nothing has asked for
    // the mesh's primitives so far.
    EXPECT_THAT(errors(), IsEmpty());
    auto* probe = at("Car").getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "car");
    EXPECT_EQ(probe->target.get(), &at("Car/DoorRF"));
    EXPECT_EQ(at("UI/Panel").getComponent<Probe>()->label, "panel");
    // The first use of the mesh, and so the moment its buffer is read and found changed. The
    // primitive is still listed, without positions and with the reason in problem.
    const auto& primitives = package->mesh("Tri")->primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_THAT(primitives[0].positions, IsEmpty());
    EXPECT_EQ(primitives[0].problem,
              "meshes[0].primitives[0].attributes.POSITION: accessors[2]: "
              "buffer 0: the file changed on disk since the package was "
              "loaded");

    // Rewritten once more, to show that a second scene can be built from the same package after
    // the first one.
    writeGltf("[]");
    vz::Scene& again = engine().createScene("Again");
    package->buildScene("Main", again);
    EXPECT_THAT(errors(), IsEmpty());
    // at() looks only in the fixture's scene, so the second scene is searched directly.
    ASSERT_NE(again.find("Car"), nullptr);
    EXPECT_EQ(again.find("Car")->getComponent<Probe>()->label, "car");
}

// What becomes of the buffer file between the load and a mesh's first use. The file stays open
// while the package is loaded: one removed or replaced by another still gives the bytes loaded.
TEST_F(PackageTest, ABufferFileChangedAfterTheLoadIsTheMeshsProblem) {
    const std::string changed =
        "meshes[0].primitives[0].attributes.POSITION: accessors[2]: buffer 0: the file changed on "
        "disk since the package was loaded";
    auto rewriteSameSize = [this] {
        std::vector<uint8_t> bin = sampleBin();
        // Bytes 32 to 67 are the nine position floats, and a float with all bits set is NaN. The
        // file keeps its 76 bytes, so its size gives nothing away.
        std::fill(bin.begin() + 32, bin.begin() + 68, 0xFF);  // NaN positions, were they read
        // Read before the rewrite, so that the time set afterwards is sure to differ from the one
        // the load saw.
        const auto loaded = fs::last_write_time(dir / "data.bin");
        writeFile("data.bin", bin);
        // Written within the clock's tick of the load, it would keep the time it had.
        fs::last_write_time(dir / "data.bin", loaded + std::chrono::seconds(1));
    };
    const struct {
        const char* what;
        // Run after the load and before the mesh's first use.
        std::function<void()> change;
        std::string problem;  // empty: the positions loaded are read
    } cases[] = {
        {"untouched", [] {}, ""},
        {"truncated", [&] { fs::resize_file(dir / "data.bin", 40); }, changed},
        {"grown", [&] { fs::resize_file(dir / "data.bin", 4096); }, changed},
        {"rewritten in place, same size", rewriteSameSize, changed},
        {"removed", [&] { fs::remove(dir / "data.bin"); }, ""},
        {"replaced by another file",
         [&] {
             writeFile("other.bin", {1, 2, 3});
             // The rename gives the name to another file and leaves the opened one as it was,
             // whereas writeFile() on data.bin would rewrite the opened file itself.
             fs::rename(dir / "other.bin", dir / "data.bin");
         },
         ""},
    };
    for (const auto& c : cases) {
        // Each case starts from a whole buffer file, because the one before may have cut, removed
        // or replaced it.
        writeFile("data.bin", sampleBin());
        auto package = load(kSample);
        ASSERT_TRUE(package) << c.what;
        EXPECT_THAT(problems, IsEmpty()) << c.what;
        c.change();
        // The buffer is read here for the first time; calling this before the change would make
        // every case look untouched.
        const auto& primitives = package->mesh("Tri")->primitives();
        ASSERT_EQ(primitives.size(), 1u) << c.what;
        EXPECT_EQ(primitives[0].problem, c.problem) << c.what;
        if (c.problem.empty())
            EXPECT_THAT(primitives[0].positions, ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0)) << c.what;
        else
            EXPECT_THAT(primitives[0].positions, IsEmpty()) << c.what;
    }
}

// Over sampleBin(): two meshes and two channels name the same accessors, two textures one image.
const std::string kShared = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Main", "nodes": [0, 1]}],
  "nodes": [{"name": "A"}, {"name": "B"}],
  "textures": [{"source": 0}, {"source": 0}],
  "images": [{"name": "Wrap", "uri": "wrap.png"}],
  "meshes": [
    {"name": "Tri", "primitives": [{"attributes": {"POSITION": 2}, "indices": 3},
                                   {"attributes": {"POSITION": 2}, "indices": 3}]},
    {"name": "Pair", "primitives": [{"attributes": {"POSITION": 1}, "indices": 3}]}],
  "animations": [{"name": "Open", "channels": [
    {"sampler": 0, "target": {"node": 0, "path": "translation"}},
    {"sampler": 0, "target": {"node": 1, "path": "translation"}}],
    "samplers": [{"input": 0, "output": 1}]}],
)" + kSampleData;

TEST_F(PackageTest, AssetsNamingOneAccessorOrImageShareItsDecodedData) {
    auto package = load(kShared);
    ASSERT_TRUE(package);
    EXPECT_THAT(problems, IsEmpty());
    const auto& tri = package->mesh("Tri")->primitives();
    ASSERT_EQ(tri.size(), 2u);
    EXPECT_THAT(tri[1].positions, ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 0));
    // Equal values are not enough: both primitives have to refer to the same storage, so that the
    // data is decoded and held once.
    EXPECT_TRUE(tri[0].positions.sharesWith(tri[1].positions));
    EXPECT_TRUE(tri[0].indices.sharesWith(tri[1].indices));

    const auto& channels = package->clip("Open")->channels;
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_TRUE(channels[0].times.sharesWith(channels[1].times));
    EXPECT_TRUE(channels[0].values.sharesWith(channels[1].values));

    // Both textures use the image "Wrap", so they are told apart by index.
    vz::Texture* first = package->texture("0");
    vz::Texture* second = package->texture("1");
    ASSERT_EQ(first->pixels().size(), 8u);
    // The same address means that the second texture took over the pixels decoded for the first.
    EXPECT_EQ(first->pixels().data(), second->pixels().data());
}

// The indices are decoded once, but each primitive checks them against its own vertices.
TEST_F(PackageTest, SharedIndicesAreCheckedAgainstEachPrimitivesVertices) {
    auto package = load(kShared);
    ASSERT_TRUE(package);
    // Tri has three vertices, so the indices 0, 1 and 2 all fit.
    EXPECT_THAT(package->mesh("Tri")->problems(), IsEmpty());
    vz::Mesh* pair = package->mesh("Pair");
    // Pair takes its positions from accessor 1, which has two elements. Index 2 is then too high,
    // and this primitive loses its indices.
    EXPECT_THAT(pair->primitives()[0].indices, IsEmpty());
    EXPECT_THAT(pair->problems(),
                ElementsAre("meshes[1].primitives[0].indices: accessors[3][2]: index 2 is not "
                            "below the vertex count 2"));
    // The primitive carries its problem, so that a renderer can skip it and say why.
    EXPECT_EQ(pair->primitives()[0].problem, pair->problems()[0]);
    // Pair's failure must not empty or mark the decoded indices that Tri shares with it.
    EXPECT_THAT(package->mesh("Tri")->primitives()[0].indices, ElementsAre(0, 1, 2));
    EXPECT_EQ(package->mesh("Tri")->primitives()[0].problem, "");
}

TEST_F(PackageTest, KeyTimesThatCannotDriveAChannelFailEveryChannelSharingThem) {
    const struct {
        // Stored as the second key time; the first one stays 0.
        float second;
        const char* why;
    } cases[] = {
        {-1, "key time 1 is before the one before it"},
        {std::numeric_limits<float>::infinity(),
         "input: accessors[0]: element 1 is NaN or infinite"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bin = sampleBin();
        // Bytes 4 to 7 hold the second key time. With -1 the times run 0, -1 and so go backwards.
        std::memcpy(bin.data() + 4, &c.second, sizeof c.second);
        writeFile("data.bin", bin);
        auto package = load(kShared);
        ASSERT_TRUE(package);
        // The times are decoded once, yet each of the two channels reports the fault under its own
        // place.
        EXPECT_THAT(problems, ElementsAre(std::string("animations[0].channels[0]: ") + c.why,
                                          std::string("animations[0].channels[1]: ") + c.why));
        EXPECT_THAT(package->clip("Open")->channels, IsEmpty());
    }
}

// Five accessors without a buffer view, 64 MiB of zeros each: the fixed allowance holds four of
// them, a file this small adds next to nothing.
TEST_F(PackageTest, DecodedDataPastTheBudgetIsAProblemAndTheItemIsEmpty) {
    // Five primitives, each with an accessor of its own; a shared accessor would be decoded once
    // and never fill the budget.
    std::string primitives, accessors;
    for (int i = 0; i < 5; ++i) {
        primitives += std::string(i ? ", " : "") +
                      "{\"attributes\": {\"POSITION\": " + std::to_string(i) + "}}";
        // 5592405 elements * 12 bytes = 67108860, just 4 bytes short of 64 MiB. An accessor
        // without a buffer view is all zeros in glTF, so the file itself stays tiny.
        accessors += std::string(i ? ", " : "") +
                     R"({"componentType": 5126, "count": 5592405, "type": "VEC3"})";
    }
    const fs::path path = writeGltf(R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [)" +
                                    primitives + "]}], \"accessors\": [" + accessors + "]}");
    const auto listed = vz::Package::check(path);
    // One line means that the first four fit. ASSERT is needed because the next line reads
    // listed[0].
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_THAT(listed[0], HasSubstr("meshes[0].primitives[4].attributes.POSITION: accessors[4]: "
                                     "decoded data past the package's budget of "));

    auto package = vz::Package::load(path, problems);
    ASSERT_TRUE(package);
    // The mesh has no name and is found by its index.
    const auto& loaded = package->mesh("0")->primitives();
    // The fourth item is the last to fit, and its size in floats is three for each element.
    EXPECT_EQ(loaded[3].positions.size(), 5592405u * 3);
    EXPECT_THAT(loaded[4].positions, IsEmpty());
}

TEST_F(PackageTest, AHundredThousandDeepChainBuildsWithoutRecursion) {
    // Deep enough that a function calling itself for each level would need a hundred thousand
    // nested calls.
    constexpr int kDepth = 100000;
    std::string json = R"({"asset": {"version": "2.0"}, "scenes": [{"name": "Deep", "nodes": [0]}],
                           "nodes": [)";
    for (int i = 0; i < kDepth; ++i) {
        json += i ? ",\n" : "";
        json += "{\"name\": \"n\"";
        // Each node has the next one as its only child; the last has none and ends the chain.
        if (i + 1 < kDepth) json += ", \"children\": [" + std::to_string(i + 1) + "]";
        // The single fault sits at the very bottom, so its error line shows both that the build
        // got there and that the path of a node this deep can be put together.
        if (i + 1 == kDepth) json += R"(, "extras": {"vz": {"tag": 1}})";
        json += "}";
    }
    json += "]}";
    auto package = load(json);
    ASSERT_TRUE(package);
    EXPECT_THAT(problems, IsEmpty());
    package->buildScene("Deep", scene);
    const vz::Object* o = scene.roots().at(0);
    // Counting starts at 1 for the root, and the walk down is a loop as well, so the test itself
    // does not recurse.
    int depth = 1;
    while (!o->children().empty()) o = o->children()[0], ++depth;
    EXPECT_EQ(depth, kDepth);
    ASSERT_EQ(errors().size(), 1u);
    // Every node is called "n", so the long path is checked only by its end.
    EXPECT_THAT(errors()[0], HasSubstr("n/n/n\": extras.vz.tag: expected a text, got number"));
}

}  // namespace
