// glTF files from the wild: Debian's assimp-testmodels package (installed by ./vz setup), glTF 2.0
// files and a few 1.0 ones among them, many broken on purpose. Each is checked, loaded and, scene
// by scene, drawn headless for a few frames by the real renderer. Nothing may crash; a package that
// is refused says so in error lines naming it, and every other error line names its package,
// scene or the renderer's place. Without the package the test is skipped, except under ./vz test,
// which sets VZ_REQUIRE_CORPUS=1.
#ifdef VZ_RENDER_FILAMENT

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/loader/package.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "reliability/session_tally.h"
#include "render/filament/FilamentRenderer.h"
#include "support/renderer_required.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = "/usr/share/assimp/models";

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const char* folder : {"glTF", "glTF2"})
        for (auto it = fs::recursive_directory_iterator(kCorpus / folder, missing);
             !missing && it != fs::recursive_directory_iterator(); it.increment(missing))
            if (it->path().extension() == ".gltf" || it->path().extension() == ".glb")
                files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

bool corpusRequired() {
    const char* required = std::getenv("VZ_REQUIRE_CORPUS");
    return required && std::string_view(required) == "1";
}

// One line, and it says whose problem it is.
bool isClearLine(const std::string& line, const std::string& file) {
    if (line.empty() || line.find('\n') != std::string::npos) return false;
    for (const std::string& start :
         {"package \"" + file + "\": ", std::string("scene \""),
          "renderer: package \"" + file + "\" ", std::string("renderer: texture \"")})
        if (line.starts_with(start)) return true;
    return false;
}

TEST(RealWorldCorpus, EveryFileIsCheckedLoadedAndDrawn) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty()) {
        const std::string why = "no glTF files under " + kCorpus.string() +
                                ": install the Debian package assimp-testmodels (./vz setup)";
        if (corpusRequired()) FAIL() << why << " (VZ_REQUIRE_CORPUS=1)";
        GTEST_SKIP() << why;
    }
    std::string why;
    auto made = vz::FilamentRenderer::create({nullptr, 96, 54}, why);
    if (!made) VZ_NEEDS_RENDERER("no renderer here: " + why);
    vz::FilamentRenderer& renderer = *made;
    vzrel::SessionTally tally;
    vztest::TempFolder data("corpus");
    vz::Viewer viewer(&tally, tally.sink());
    viewer.setDataFolder(data.path());
    viewer.setRenderer(std::move(made));
    vz::Engine& engine = viewer.engine();
    vz::SceneManager& scenes = engine.sceneManager();

    size_t passedCheck = 0, loaded = 0, refused = 0, scenesDrawn = 0, drawnFiles = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(file.string());
        tally.clear();
        const std::vector<std::string> problems = vz::Package::check(file);
        passedCheck += problems.empty();
        for (const std::string& p : problems)
            EXPECT_EQ(p.find('\n'), std::string::npos) << "a check problem of several lines";

        const auto package = scenes.loadPackage(file);
        if (!package) {
            ++refused;
            EXPECT_FALSE(tally.errors.empty()) << "refused without a word";
        } else {
            ++loaded;
            size_t drawn = 0;
            for (const std::string& scene : package->sceneNames()) {
                auto opening = scenes.loadSceneAsync(scene);
                ASSERT_TRUE(opening) << scene;
                for (int f = 0; f < 2000 && !opening->isDone(); ++f) viewer.step(0.02f);
                ASSERT_TRUE(opening->isDone()) << scene;
                // A camera back along -z, looking down +z at the origin.
                vz::Scene* open = engine.activeScene();
                ASSERT_NE(open, nullptr);
                engine.build([&] {
                    vz::Object& camera = open->createObject("CorpusCamera");
                    camera.setLocalPosition({0, 0, -8});
                    camera.addComponent<vz::Camera>();
                });
                for (int f = 0; f < 3; ++f) viewer.step(0.02f);
                drawn += renderer.drawnRenderables();
                ++scenesDrawn;
            }
            drawnFiles += drawn > 0;
        }
        for (const std::string& line : tally.errors) EXPECT_TRUE(isClearLine(line, name)) << line;
        scenes.unloadAllPackages();
        for (int f = 0; f < 3; ++f) viewer.step(0.02f);
    }
    renderer.finish();
    std::printf(
        "[ corpus   ] %zu files: %zu pass the check, %zu loaded (%zu scenes drawn, %zu files with "
        "something in view), %zu refused\n",
        files.size(), passedCheck, loaded, scenesDrawn, drawnFiles, refused);
    EXPECT_GT(loaded, files.size() / 2);
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
