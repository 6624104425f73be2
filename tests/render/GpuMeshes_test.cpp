// What the Filament renderer refuses to hand the graphics engine: geometry the engine cannot
// cull or draw, and uploads past a package's budget. Each refusal is one error line naming the
// place; the rest of the package draws. Needs an X display, like the other renderer tests.
#ifdef VZ_RENDER_FILAMENT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "render/filament/FilamentRenderer.h"
#include "render/filament/GpuMeshes.h"
#include "support/renderer_required.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

constexpr float kDt = 0.02f;

// Draws the package's scene "Parts" from files written into a fresh folder.
class GpuMeshesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        auto renderer = vz::FilamentRenderer::create({nullptr, 64, 36}, why);
        if (!renderer) VZ_NEEDS_RENDERER("no renderer here: " + why);
        renderer_ = renderer.get();
        viewer.setRenderer(std::move(renderer));
    }

    void write(const std::string& json, const std::vector<float>& floats) {
        std::ofstream(package()) << json;
        std::ofstream(folder.path() / "parts.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(floats.data()),
                   std::streamsize(floats.size() * sizeof(float)));
    }

    void open() {
        vz::SceneManager& scenes = viewer.engine().sceneManager();
        ASSERT_TRUE(scenes.loadPackage(package()));
        auto loading = scenes.loadSceneAsync("Parts");
        ASSERT_TRUE(loading);
        while (!loading->isDone()) viewer.step(kDt);
        for (int i = 0; i < 3; ++i) viewer.step(kDt);
    }

    fs::path package() const { return folder.path() / "parts.gltf"; }

    std::vector<std::string> rendererErrors() const {
        std::vector<std::string> out;
        for (const vz::LogLine& l : viewer.logLines())
            if (l.level == vz::LogLevel::Error && l.text.starts_with("renderer: "))
                out.push_back(l.text);
        return out;
    }

    vztest::TempFolder folder{"gpu_meshes"};
    vz::Viewer viewer;
    vz::FilamentRenderer* renderer_ = nullptr;
};

// Four triangles side by side: "Good" as it is; "OnePoint" with every vertex at one place;
// "Draco" compressed, so that what the viewer reads is its accessor's zeros; "NotFinite" with
// an infinite coordinate. Each would have ended the process at its first frame.
constexpr const char* kUndrawable = R"({
  "asset": {"version": "2.0"},
  "extensionsUsed": ["KHR_draco_mesh_compression"],
  "extensionsRequired": ["KHR_draco_mesh_compression"],
  "buffers": [{"uri": "parts.bin", "byteLength": 108}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 108}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"componentType": 5126, "count": 3, "type": "VEC3", "min": [-1, -1, 0], "max": [1, 1, 0]},
    {"bufferView": 0, "byteOffset": 72, "componentType": 5126, "count": 3, "type": "VEC3"}],
  "meshes": [
    {"name": "Good", "primitives": [{"attributes": {"POSITION": 0}}]},
    {"name": "OnePoint", "primitives": [{"attributes": {"POSITION": 1}}]},
    {"name": "Draco", "primitives": [{"attributes": {"POSITION": 2},
      "extensions": {"KHR_draco_mesh_compression":
                     {"bufferView": 0, "attributes": {"POSITION": 0}}}}]},
    {"name": "NotFinite", "primitives": [{"attributes": {"POSITION": 3}}]}],
  "nodes": [
    {"name": "Cam", "translation": [0, 0, -8],
     "extras": {"vz": {"components": [{"type": "Camera"}]}}},
    {"name": "Good", "mesh": 0, "translation": [-3, 0, 0]},
    {"name": "OnePoint", "mesh": 1},
    {"name": "Draco", "mesh": 2, "translation": [1.5, 0, 0]},
    {"name": "NotFinite", "mesh": 3, "translation": [3, 0, 0]}],
  "scenes": [{"name": "Parts", "nodes": [0, 1, 2, 3, 4]}],
  "scene": 0
})";

TEST_F(GpuMeshesTest, GeometryTheEngineCannotCullIsRefusedAndTheRestIsDrawn) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    write(kUndrawable, {-1, -1, 0, 1,    -1, 0, 0, 1, 0,  // Good
                        1,  1,  1, 1,    1,  1, 1, 1, 1,  // OnePoint
                        -1, -1, 0, kInf, -1, 0, 0, 1, 0});
    open();
    EXPECT_THAT(rendererErrors(),
                ElementsAre("renderer: package \"parts.gltf\" mesh \"OnePoint\" primitive 0: all "
                            "vertices at one point; not drawn",
                            "renderer: package \"parts.gltf\" mesh \"Draco\" primitive 0: all "
                            "vertices at one point; not drawn",
                            // The loader refuses the accessor; the renderer names why.
                            "renderer: package \"parts.gltf\" mesh \"NotFinite\" primitive 0: "
                            "meshes[3].primitives[0].attributes.POSITION: accessors[3]: element 1 "
                            "is NaN or infinite; not drawn"));
    EXPECT_EQ(renderer_->drawnRenderables(), 1u);
    EXPECT_EQ(renderer_->readPixels().error, "");
}

// A quad drawn as a strip and as a fan: two triangles, six list indices, each.
constexpr const char* kStripAndFan = R"({
  "asset": {"version": "2.0"},
  "buffers": [{"uri": "parts.bin", "byteLength": 48}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"}],
  "meshes": [{"name": "Quad", "primitives": [{"attributes": {"POSITION": 0}, "mode": 5},
                                             {"attributes": {"POSITION": 0}, "mode": 6}]}],
  "nodes": [
    {"name": "Cam", "translation": [0, 0, -8],
     "extras": {"vz": {"components": [{"type": "Camera"}]}}},
    {"name": "Quad", "mesh": 0}],
  "scenes": [{"name": "Parts", "nodes": [0, 1]}],
  "scene": 0
})";

TEST_F(GpuMeshesTest, StripsAndFansCountAsTheListsTheyUpload) {
    write(kStripAndFan, {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
    open();
    EXPECT_THAT(rendererErrors(), ElementsAre());
    EXPECT_EQ(renderer_->drawnRenderables(), 2u);
    EXPECT_EQ(renderer_->uploadedBytes(package()), 2 * (4 * 36 + 6 * 4));
}

// One mesh of four primitives that all name one accessor: <count> zeros but for one
// substituted vertex, 16 bytes in the file, each primitive uploading as many vertices and
// indices.
constexpr const char* kShared = R"({
  "asset": {"version": "2.0"},
  "buffers": [{"uri": "parts.bin", "byteLength": 16}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 4},
                  {"buffer": 0, "byteOffset": 4, "byteLength": 12}],
  "accessors": [{"componentType": 5126, "count": <count>, "type": "VEC3",
                 "sparse": {"count": 1, "indices": {"bufferView": 0, "componentType": 5125},
                            "values": {"bufferView": 1}}}],
  "meshes": [{"name": "Shared", "primitives": [
    {"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}},
    {"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}}]}],
  "nodes": [
    {"name": "Cam", "translation": [0, 0, -8],
     "extras": {"vz": {"components": [{"type": "Camera"}]}}},
    {"name": "Shared", "mesh": 0}],
  "scenes": [{"name": "Parts", "nodes": [0, 1]}],
  "scene": 0
})";

std::string shared(size_t count) {
    std::string json = kShared;
    return json.replace(json.find("<count>"), 7, std::to_string(count));
}

// The substituted vertex 0 at (1, 2, 3).
const std::vector<float> kSubstitution = {0, 1, 2, 3};

TEST_F(GpuMeshesTest, UploadsPastThePackagesBudgetAreRefusedUntilItsMeshesGo) {
    constexpr uint64_t kPerPrimitive = 300 * 36 + 300 * 4;  // vertices, then list indices
    write(shared(300), kSubstitution);
    renderer_->capUploadBudget(2 * kPerPrimitive + kPerPrimitive / 2);
    open();
    const std::string pastBudget =
        ": its 12000 bytes of vertices and indices would pass the package's upload budget of "
        "30000 bytes (24000 uploaded); not drawn";
    EXPECT_THAT(
        rendererErrors(),
        ElementsAre("renderer: package \"parts.gltf\" mesh \"Shared\" primitive 2" + pastBudget,
                    "renderer: package \"parts.gltf\" mesh \"Shared\" primitive 3" + pastBudget));
    EXPECT_EQ(renderer_->drawnRenderables(), 2u);
    EXPECT_EQ(renderer_->uploadedBytes(package()), 2 * kPerPrimitive);

    // Once the package's meshes are gone, what they uploaded no longer counts.
    viewer.engine().sceneManager().unloadAllPackages();
    for (int i = 0; i < 3; ++i) viewer.step(kDt);
    EXPECT_EQ(renderer_->uploadedBytes(package()), 0u);
    open();
    EXPECT_EQ(renderer_->drawnRenderables(), 2u);
}

// The budget a small file gets: its meshes' first primitive alone would upload 24 MB from
// 16 bytes of data. Nothing of it is expanded.
TEST_F(GpuMeshesTest, ASmallFilesPrimitivesCannotExpandPastItsBudget) {
    write(shared(600000), kSubstitution);
    const uint64_t budget =
        vz::GpuMeshes::kAllowance +
        vz::GpuMeshes::kBytesPerFileByte *
            (fs::file_size(package()) + fs::file_size(folder.path() / "parts.bin"));
    open();
    const std::vector<std::string> errors = rendererErrors();
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0],
              "renderer: package \"parts.gltf\" mesh \"Shared\" primitive 0: its 24000000 bytes "
              "of vertices and indices would pass the package's upload budget of " +
                  std::to_string(budget) + " bytes (0 uploaded); not drawn");
    EXPECT_EQ(renderer_->drawnRenderables(), 0u);
    EXPECT_EQ(renderer_->uploadedBytes(package()), 0u);
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
