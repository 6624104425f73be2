/*
 * Runs the scene loader in a complete viewer against a small package written to a temporary
 * folder. command() clears the trace, sends one operation to "SceneLoader", runs some frames and
 * returns what was recorded. The engine's log and the host bridge both write through note() into
 * the same trace, so the tests can check the order between log lines and host messages as well as
 * the frame of each.
 */
#include "host/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "support/state_snapshot.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// "Show": a loader and four more nodes (five to build); "Other": a loader only.
const char* const kPackage = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "Show", "nodes": [0, 1]}, {"name": "Other", "nodes": [5]}],
  "nodes": [
    {"name": "SceneLoader", "extras": {"vz": {"components": [{"type": "SceneLoader"}]}}},
    {"name": "Car", "children": [2, 3, 4]}, {"name": "DoorLF"}, {"name": "DoorRF"},
    {"name": "Bonnet"},
    {"name": "SceneLoader", "extras": {"vz": {"components": [{"type": "SceneLoader"}]}}}
  ]
})";

// A viewer in the base scene. trace holds the log lines and host messages in the order they
// happen, each as "[<frame>] log|error|host: <text>".
class SceneLoaderTest : public ::testing::Test {
  protected:
    SceneLoaderTest() {
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the package is complete on
        // disk before a test loads it.
        std::ofstream(package) << kPackage;
        // The sink is added before the base scene opens, so errors from that opening would show up
        // in the trace too.
        engine().log().addSink([this](vz::LogLevel level, std::string_view text) {
            note((level == vz::LogLevel::Error ? "error: " : "log: ") + std::string(text));
        });
        engine().sceneManager().openScene(0);
    }
    ~SceneLoaderTest() override { fs::remove_all(folder); }

    vz::Engine& engine() { return viewer.engine(); }
    void note(const std::string& line) {
        trace.push_back("[" + std::to_string(engine().time().frameCount) + "] " + line);
    }
    // The trace of the command and the frames after it.
    std::vector<std::string> command(const std::string& operation, const std::string& text,
                                     int frames = 1) {
        // Drops earlier entries, such as the base scene's announcement from the constructor, so
        // that a test can match the whole trace.
        trace.clear();
        viewer.send("SceneLoader", operation, text);
        for (int i = 0; i < frames; ++i) viewer.step(0.1f);
        return trace;
    }
    std::string load(const std::string& scene) { return package.string() + "|" + scene; }

    // The process id and test name keep tests that run at the same time out of each other's
    // folder, which the destructor deletes. The order of these members matters: package is built
    // from folder, and trace and bridge must outlive the viewer that reports through them.
    const fs::path folder = fs::path(::testing::TempDir()) /
                            ("loader_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path package = folder / "cars.gltf";
    std::vector<std::string> trace;
    vz::PrintingHostBridge bridge{[this](std::string_view line) { note(std::string(line)); }};
    vz::Viewer viewer{&bridge};
};

TEST_F(SceneLoaderTest, TheBaseSceneIsSceneZeroAndItsLoaderAnnouncesIt) {
    EXPECT_EQ(vz::Engine::builtinScenes().front().name, "Base");
    EXPECT_THAT(trace, ElementsAre("[0] host: SceneLoader:loaded:Base"));
    ASSERT_NE(engine().find("SceneLoader"), nullptr);
    EXPECT_NE(engine().find("SceneLoader")->getComponent<SceneLoader>(), nullptr);
}

TEST_F(SceneLoaderTest, LoadReportsEachStepAndProgressOncePerFrameUntilTheSceneOpens) {
    // Two of the five nodes per frame give the progress values 2/5 = 0.4 and 4/5 = 0.8. The last
    // node is built in the frame that opens the scene, so no progress of 1 is reported.
    engine().sceneManager().setNodeBudget(2);
    const std::string p = package.string();
    EXPECT_THAT(
        command("LoadScene", load("Show"), 5),
        ElementsAre("[0] log: path: " + p, "[0] log: LOAD SCENE: doLoad 0 ",
                    "[0] log: LOAD SCENE: doLoad 1 ", "[0] log: LOAD SCENE: doLoad 2 ",
                    "[0] log: LOAD SCENE: Progress: 0", "[0] host: SceneLoader:loading:0",
                    "[1] log: LOAD SCENE: Progress: 0", "[1] host: SceneLoader:loading:0",
                    "[2] log: LOAD SCENE: Progress: 0.4", "[2] host: SceneLoader:loading:0.4",
                    "[3] log: LOAD SCENE: Progress: 0.8", "[3] host: SceneLoader:loading:0.8",
                    "[3] host: SceneLoader:loaded:Show"));
    EXPECT_EQ(engine().sceneManager().activeSceneName(), "Show");
    EXPECT_NE(engine().find("Bonnet"), nullptr);
}

TEST_F(SceneLoaderTest, ArgumentsWithoutExactlyOneBarDoNothing) {
    // Taken once before the loop, so each text is compared with the state before the first of
    // them.
    const vztest::StateSnapshot state(viewer);
    for (const std::string text : {"a|b|c", "ab", "", "||"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(command("LoadScene", text, 2), IsEmpty());
        EXPECT_TRUE(state.unchanged());
    }
    EXPECT_EQ(engine().sceneManager().activeSceneName(), "Base");
}

// "|x" has exactly one bar and is therefore accepted, with an empty path and the scene "x". The
// failed package load does not stop the scene step, and both errors fall in the same frame.
TEST_F(SceneLoaderTest, EmptyPathTriesThePackageThenTheScene) {
    // Neither loads: the sequence stops without a progress message.
    EXPECT_THAT(
        command("LoadScene", "|x", 2),
        ElementsAre("[0] log: path: ", "[0] log: LOAD SCENE: doLoad 0 ",
                    StartsWith("[0] error: package \"\": "), "[0] log: LOAD SCENE: doLoad 1 ",
                    "[0] error: no loaded package holds a scene \"x\"",
                    "[0] log: LOAD SCENE: doLoad 2 "));
    EXPECT_EQ(engine().sceneManager().activeSceneName(), "Base");
}

TEST_F(SceneLoaderTest, AFailedPackageLoadStillOpensTheScene) {
    auto lines = command("LoadScene", (folder / "missing.gltf").string() + "|Base", 2);
    ASSERT_GE(lines.size(), 3u);
    // Index 2 follows the "path:" and "doLoad 0" lines. The error names the file without its
    // folder.
    EXPECT_THAT(lines[2], StartsWith("[0] error: package \"missing.gltf\": "));
    EXPECT_EQ(lines.back(), "[1] host: SceneLoader:loaded:Base");
}

TEST_F(SceneLoaderTest, UnLoadSceneReturnsToTheBaseScene) {
    command("LoadScene", load("Show"), 2);
    ASSERT_EQ(engine().sceneManager().activeSceneName(), "Show");
    // Loading ran two frames, so the count stands at 2 and the base scene opens under the next
    // number, 3.
    EXPECT_THAT(command("UnLoadScene", "Show"), ElementsAre("[3] host: SceneLoader:loaded:Base"));
    EXPECT_THAT(engine().scenes().size(), 1u);
    // A name that is not loaded: the switch still happens.
    EXPECT_THAT(command("UnLoadScene", "Nope"),
                ElementsAre("[3] error: no open scene \"Nope\" to unload",
                            "[4] host: SceneLoader:loaded:Base"));
}

TEST_F(SceneLoaderTest, UnLoadAllSceneReturnsToBaseAndTheSamePackageLoadsAgain) {
    auto opened = [](int frame) {
        return "[" + std::to_string(frame) + "] host: SceneLoader:loaded:Show";
    };
    EXPECT_EQ(command("LoadScene", load("Show"), 2).back(), opened(1));
    EXPECT_THAT(command("UnLoadAllScene", "anything"),
                ElementsAre("[3] host: SceneLoader:loaded:Base"));
    // The package itself is dropped, not just its scene, so the load below has to read the file
    // again.
    EXPECT_EQ(engine().sceneManager().packageCount(), 0u);
    EXPECT_EQ(command("LoadScene", load("Show"), 2).back(), opened(4));
    EXPECT_EQ(engine().sceneManager().packageCount(), 1u);
    // From a package scene's own loader, to another scene of it.
    EXPECT_EQ(command("LoadScene", load("Other"), 2).back(), "[6] host: SceneLoader:loaded:Other");
}

}  // namespace
