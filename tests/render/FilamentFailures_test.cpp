// What the Filament renderer does with what it cannot draw: one error line each, the rest still
// drawn. Needs an X display, like the other renderer tests.
#ifdef VZ_RENDER_FILAMENT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "render/filament/FilamentRenderer.h"
#include "support/renderer_required.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One triangle three times over, seen by a camera: "Good" as it is, "BadIndices" through indices
// past its three vertices, "BadTexture" with a material whose image is not an image.
constexpr const char* kPackage = R"({
  "asset": {"version": "2.0"},
  "buffers": [{"uri": "tri.bin", "byteLength": 52}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 14}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [-1, -1, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "byteOffset": 0, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 1, "byteOffset": 8, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "images": [{"uri": "bad.png"}],
  "textures": [{"source": 0}],
  "materials": [{"name": "Broken", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "meshes": [
    {"name": "Good", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]},
    {"name": "BadIndices", "primitives": [{"attributes": {"POSITION": 0}, "indices": 2}]},
    {"name": "BadTexture",
     "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "nodes": [
    {"name": "Cam", "translation": [0, 0, -6],
     "extras": {"vz": {"components": [{"type": "Camera"}]}}},
    {"name": "Good", "mesh": 0, "translation": [-1.5, 0, 0]},
    {"name": "BadIndices", "mesh": 1},
    {"name": "BadTexture", "mesh": 2, "translation": [1.5, 0, 0]}],
  "scenes": [{"name": "Broken", "nodes": [0, 1, 2, 3]}],
  "scene": 0
})";

// Fills the 52 bytes that kPackage's buffer declares, so the offsets here and the accessors there
// must change together. Positions take bytes 0 to 35 (9 floats of 4 bytes). The index view starts
// at 36: the good indices lie at its offset 0 and the bad ones at its offset 8, which is byte 44.
// The bytes left between and after them stay zero.
void writeBinary(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes(52, 0);
    const float positions[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    const uint16_t good[3] = {0, 1, 2}, bad[3] = {0, 1, 7};
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + 36, good, sizeof good);
    std::memcpy(bytes.data() + 44, bad, sizeof bad);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // package is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(FilamentFailures, UndrawablePartsAreLoggedOnceAndTheRestIsDrawn) {
    std::string why;
    auto renderer = vz::FilamentRenderer::create({nullptr, 64, 36}, why);
    if (!renderer) VZ_NEEDS_RENDERER("no renderer here: " + why);
    // Taken before the pointer is moved into the viewer below; the counts and pixels at the end
    // are read through it.
    vz::FilamentRenderer& r = *renderer;
    vztest::TempFolder folder("filament_failures");
    std::ofstream(folder.path() / "scene.gltf") << kPackage;
    writeBinary(folder.path() / "tri.bin");
    // The file exists but holds plain text, so it is the decoding that fails, not the opening.
    std::ofstream(folder.path() / "bad.png") << "not an image";

    vz::Viewer viewer;
    vz::SceneManager& scenes = viewer.engine().sceneManager();
    ASSERT_TRUE(scenes.loadPackage(folder.path() / "scene.gltf"));
    auto loading = scenes.loadSceneAsync("Broken");
    ASSERT_TRUE(loading);
    while (!loading->isDone()) viewer.step(0.02f);
    // Handed over only once the scene is loaded, so the three steps below are the first with this
    // renderer.
    viewer.setRenderer(std::move(renderer));
    // Several frames, because an error logged anew in each frame would add entries to the list
    // below and fail the match.
    for (int i = 0; i < 3; ++i) viewer.step(0.02f);

    std::vector<std::string> errors;
    for (const vz::LogLine& l : viewer.logLines())
        if (l.level == vz::LogLevel::Error && l.text.starts_with("renderer: "))
            errors.push_back(l.text);
    // ElementsAre fixes both the number of errors and their order: the mesh first, then the
    // texture.
    EXPECT_THAT(errors,
                ElementsAre(HasSubstr("mesh \"BadIndices\" primitive 0: "), HasSubstr("texture ")))
        << ::testing::PrintToString(errors);
    // One of three mesh nodes is left: the unreadable image costs BadTexture its whole mesh, not
    // just its colour.
    EXPECT_EQ(r.drawnRenderables(), 1u);
    EXPECT_EQ(r.readPixels().error, "");
}

TEST(FilamentFailures, WithoutADisplayTheNullRendererStandsInAndSaysWhy) {
    const char* display = std::getenv("DISPLAY");
    // Copied, because the setenv below may invalidate the text getenv points to.
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":999999", 1);  // nothing listens there
    vz::Log log;
    // Attached before the renderer is created, since the error is logged during that call.
    vz::LogCapture capture(log);
    auto renderer = vz::Renderer::create({nullptr, 8, 8, &log});
    // DISPLAY is put back before anything is checked, as later tests in this process read it too.
    // A variable that was unset is removed again rather than left empty.
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(renderer->device().name, "Headless");
    EXPECT_THAT(capture.texts(vz::LogLevel::Error),
                ElementsAre("renderer: no X display (DISPLAY unset or unreachable); drawing "
                            "nothing"));
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
