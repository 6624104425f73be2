/*
 * Drives the scene manager through a real viewer and engine: packages are written to disk, scene
 * loads and unloads are requested, and frames are stepped until the returned operations report
 * done. Two small components make the outcome visible by appending to one global list of events,
 * whose order the tests compare. A request gives back an operation, or none when it cannot start,
 * and a scene requested this way opens during a later step, so tests step before they look. The
 * fixture writes a two-scene package for each test and registers the built-in scenes for the
 * suite.
 */
#include "platform/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/engine.h"
#include "platform/loader/package.h"
#include "platform/tween.h"
#include "support/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Global because the components live outside the fixture; it survives from test to test, so the
// fixture's constructor clears it.
std::vector<std::string> events;

// Notes its lifecycle in events as "<label>.<callback>", onCreate with the active scene's name.
class ScenePart : public vz::Component {
    VZ_COMPONENT(ScenePart)
  public:
    std::string label;

  protected:
    // The label is assigned after addComponent() returns, yet the tests expect it in this event:
    // onCreate runs later, once the build callback or scene factory is through.
    void onCreate() override {
        events.push_back(label + ".onCreate in " + engine().sceneManager().activeSceneName());
    }
    void onDestroy() override { events.push_back(label + ".onDestroy"); }
};

VZ_REGISTER(ScenePart, "ScnTestPart", VZ_FIELDS(t, label))

// Answers Probe only once started, as a component that sets itself up in start().
class ReadyPart : public vz::Component {
    VZ_COMPONENT(ReadyPart)
  public:
    void Probe() {
        if (!started) throw vz::MissingReference("not started");
        events.push_back("probe");
    }

  protected:
    void start() override { started = true; }

  private:
    bool started = false;
};

VZ_REGISTER(ReadyPart, "ScnTestReady", VZ_OPS(t, Probe))

vz::Routine countFrames(int* frames) {
    // Runs until something outside ends it, so a count that stands still shows that the routine is
    // gone. The int must outlive the routine.
    for (;;) {
        ++*frames;
        co_await vz::NextFrame{};
    }
}

// "First": Part (label "first") with children A, B, C, and Extra: five nodes.
// "Second": Part (label "second").
const char* const kPackage = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"name": "First", "nodes": [0, 1]}, {"name": "Second", "nodes": [5]}],
  "nodes": [
    {"name": "Part", "children": [2, 3, 4],
     "extras": {"vz": {"components": [{"type": "ScnTestPart", "fields": {"label": "first"}}]}}},
    {"name": "Extra"}, {"name": "A"}, {"name": "B"}, {"name": "C"},
    {"name": "Part",
     "extras": {"vz": {"components": [{"type": "ScnTestPart", "fields": {"label": "second"}}]}}}
  ]
})";

class SceneManagerTest : public vztest::CoreTest {
  protected:
    // May run again within one process: a test calls it a second time to show that names
    // registered twice keep their index. The order of the names matters too, as ScnTestTwo is
    // expected right after ScnTestOne.
    static void SetUpTestSuite() {
        ScenePart::staticType();
        ReadyPart::staticType();
        for (const char* name : {"ScnTestOne", "ScnTestTwo"})
            vz::Engine::registerBuiltinScene(name, [name](vz::Scene& s) {
                s.createObject("Part").addComponent<ScenePart>().label = name;
            });
        vz::Engine::registerBuiltinScene("ScnTestReady", [](vz::Scene& s) {
            s.createObject("Ready").addComponent<ReadyPart>();
        });
    }

    SceneManagerTest() {
        events.clear();
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test loads it.
        std::ofstream(package) << kPackage;
    }
    ~SceneManagerTest() override { fs::remove_all(folder); }

    // Steps frames until the operation is done; the progress seen before each frame.
    std::vector<float> runUntilDone(const vz::SceneOperation& op) {
        std::vector<float> progress;
        while (!op.isDone() && progress.size() < 100) {
            progress.push_back(op.progress());
            viewer.step(0.1f);
        }
        return progress;
    }
    // An ASSERT here leaves only this helper, not the calling test, which goes on with whatever
    // scene is open.
    void open(std::string_view name) {
        ASSERT_TRUE(scenes.loadPackage(package));
        auto op = scenes.loadSceneAsync(name);
        ASSERT_TRUE(op);
        runUntilDone(*op);
    }
    std::vector<std::string> openScenes() {
        std::vector<std::string> names;
        for (auto& s : engine().scenes()) names.push_back(s->name());
        return names;
    }

    vz::SceneManager& scenes = engine().sceneManager();
    // The process id and test name keep tests that run in parallel apart. package is built from
    // folder, so folder has to be declared first.
    const fs::path folder = fs::path(::testing::TempDir()) /
                            ("scn_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path package = folder / "cars.gltf";
};

TEST_F(SceneManagerTest, PackageLoadsOnceAndStaysUntilAllAreUnloaded) {
    auto first = scenes.loadPackage(package);
    ASSERT_TRUE(first);
    EXPECT_EQ(scenes.loadPackage(folder / "." / "cars.gltf"), first);
    EXPECT_EQ(scenes.packageCount(), 1u);
    // Opening other scenes keeps it.
    ASSERT_TRUE(engine().openBuiltinScene("ScnTestOne"));
    EXPECT_TRUE(scenes.loadSceneAsync("Second"));

    scenes.unloadAllPackages();
    EXPECT_EQ(scenes.packageCount(), 0u);
    EXPECT_FALSE(scenes.loadSceneAsync("Second"));
    auto again = scenes.loadPackage(package);
    EXPECT_TRUE(again);
    EXPECT_NE(again, first);
}

TEST_F(SceneManagerTest, APackageThatCannotBeReadIsNoneAndSaysWhy) {
    EXPECT_FALSE(scenes.loadPackage(folder / "missing.gltf"));
    EXPECT_THAT(errors(), ElementsAre(StartsWith("package \"missing.gltf\": ")));
    EXPECT_EQ(scenes.packageCount(), 0u);
}

TEST_F(SceneManagerTest, SceneBuildsOverFramesOutOfSightThenReplacesTheOpenOnes) {
    engine().build([&] { make("Old").addComponent<ScenePart>().label = "old"; });
    // Two nodes a frame for five nodes: 2/5 after the first frame, 4/5 after the second, and the
    // third builds the last node and opens the scene. The progress is read before each step, hence
    // 0, 0.4, 0.8.
    scenes.setNodeBudget(2);
    ASSERT_TRUE(scenes.loadPackage(package));
    auto op = scenes.loadSceneAsync("First");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->isDone() && progress.size() < 10) {
        progress.push_back(op->progress());
        // Until the scene opens, its finished nodes stay out of engine-wide lookup, and the old
        // scene remains both open and active.
        EXPECT_EQ(engine().find("A"), nullptr);
        EXPECT_NE(engine().find("Old"), nullptr);
        EXPECT_EQ(scenes.activeSceneName(), "Test");
        viewer.step(0.1f);
    }
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.4f, 0.8f));
    EXPECT_EQ(op->progress(), 1.0f);
    // The old scene ends before the new one's onCreate runs, and by then the active name has
    // already changed.
    EXPECT_THAT(events,
                ElementsAre("old.onCreate in Test", "old.onDestroy", "first.onCreate in First"));
    EXPECT_THAT(openScenes(), ElementsAre("First"));
    EXPECT_NE(engine().activeScene()->find("Part/A"), nullptr);
}

// The host answers a scene's loaded report with commands for it; they run first thing in the
// next frame and must find the scene's components started.
TEST_F(SceneManagerTest, AnOpenedScenesComponentsHaveStartedBeforeTheNextCommands) {
    const fs::path ready = folder / "ready.gltf";
    std::ofstream(ready) << R"({"asset": {"version": "2.0"}, "scenes": [{"name": "Pkg",
        "nodes": [0]}], "nodes": [{"name": "Ready",
        "extras": {"vz": {"components": [{"type": "ScnTestReady"}]}}}]})";
    ASSERT_TRUE(scenes.loadPackage(ready));
    // Three ways to open a scene: from a package, a built-in one by request, and a built-in one at
    // once. Each has to leave the component started, or Probe throws and no event is noted.
    const std::function<void()> opens[] = {
        [&] { runUntilDone(*scenes.loadSceneAsync("Pkg")); },
        [&] { runUntilDone(*scenes.loadSceneAsync("ScnTestReady")); },
        [&] { ASSERT_TRUE(engine().openBuiltinScene("ScnTestReady")); },
    };
    for (const auto& open : opens) {
        events.clear();
        open();
        viewer.send("Ready", "Probe");
        viewer.step(0.1f);
        EXPECT_THAT(events, ElementsAre("probe"));
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(SceneManagerTest, OpeningASceneEndsTheOldObjectsWithTheirRoutinesAndTweens) {
    vz::Object& old = make("Old");
    auto& part = old.addComponent<ScenePart>();
    int frames = 0;
    part.StartRoutine(countFrames(&frames));
    // A hundred seconds is longer than open() can step (at most 100 frames of 0.1 s), so the tween
    // can be inactive only because its target went away.
    vz::Tween tween = engine().tweens().localMove(old, {5, 0, 0}, 100);
    vz::Ref<vz::Object> oldRef(old);

    open("First");
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(tween.isActive());
    int counted = frames;
    viewer.step(0.1f);
    EXPECT_EQ(frames, counted);
}

TEST_F(SceneManagerTest, LoadsThatCannotStartGiveNoOperation) {
    ASSERT_TRUE(scenes.loadPackage(package));
    EXPECT_FALSE(scenes.loadSceneAsync("Nowhere"));
    EXPECT_FALSE(scenes.loadSceneAsync(-1));
    // The number of scenes is one past the last index. It depends on what is registered, so the
    // expected message leaves the number out.
    EXPECT_FALSE(scenes.loadSceneAsync(int(vz::Engine::builtinScenes().size())));
    EXPECT_THAT(errors(), ElementsAre("no loaded package holds a scene \"Nowhere\" (the loaded packages hold: First, Second)",
                                      "no built-in scene has build index -1",
                                      HasSubstr("no built-in scene has build index")));
    viewer.step(0.1f);
    EXPECT_THAT(openScenes(), ElementsAre("Test"));
}

TEST_F(SceneManagerTest, BuildIndicesFollowRegistrationWithTheBaseSceneFirst) {
    int one = vz::SceneManager::buildIndex("ScnTestOne");
    EXPECT_GT(one, 0);
    EXPECT_EQ(vz::SceneManager::buildIndex("ScnTestTwo"), one + 1);
    EXPECT_EQ(vz::SceneManager::buildIndex("ScnTestNone"), -1);
    // Registering a name again keeps its index.
    SetUpTestSuite();
    EXPECT_EQ(vz::SceneManager::buildIndex("ScnTestOne"), one);

    auto op = scenes.loadSceneAsync(one + 1);
    ASSERT_TRUE(op);
    EXPECT_THAT(openScenes(), ElementsAre("Test"));
    viewer.step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes.activeSceneName(), "ScnTestTwo");
    EXPECT_THAT(events, ElementsAre("ScnTestTwo.onCreate in ScnTestTwo"));
}

TEST_F(SceneManagerTest, RequestsOpenInTheOrderMade) {
    ASSERT_TRUE(scenes.loadPackage(package));
    auto first = scenes.loadSceneAsync("First");
    auto second = scenes.loadSceneAsync("Second");
    ASSERT_TRUE(first && second);
    // One frame suffices for both, six nodes in all under the default budget. First opens
    // completely, onCreate included, before Second replaces it.
    viewer.step(0.1f);
    EXPECT_TRUE(first->isDone() && second->isDone());
    EXPECT_THAT(events, ElementsAre("first.onCreate in First", "first.onDestroy",
                                    "second.onCreate in Second"));
    EXPECT_THAT(openScenes(), ElementsAre("Second"));
}

TEST_F(SceneManagerTest, TheNewestPackageWinsASceneName) {
    fs::path copy = folder / "copy.gltf";
    std::string text = kPackage;
    // Swaps eight characters, quotes included, for eight others. The search finds the label and
    // not the scene name, which has a capital S.
    text.replace(text.find("\"second\""), 8, "\"copied\"");
    std::ofstream(copy) << text;
    ASSERT_TRUE(scenes.loadPackage(package));
    ASSERT_TRUE(scenes.loadPackage(copy));
    auto op = scenes.loadSceneAsync("Second");
    runUntilDone(*op);
    ASSERT_TRUE(scenes.loadPackage(package));  // again: now the newest
    runUntilDone(*scenes.loadSceneAsync("Second"));
    // A name held by two packages goes to the one loaded last, and loading a held package again
    // counts: first copy.gltf gives "copied", then cars.gltf gives "second".
    EXPECT_THAT(events, ElementsAre("copied.onCreate in Second", "copied.onDestroy",
                                    "second.onCreate in Second"));
}

TEST_F(SceneManagerTest, UnloadClosesTheNamedSceneAtTheEndOfTheFrame) {
    engine().createScene("Extra").createObject("X");
    auto op = scenes.unloadSceneAsync("Extra");
    ASSERT_TRUE(op);
    EXPECT_NE(engine().find("X"), nullptr);
    viewer.step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine().find("X"), nullptr);
    EXPECT_THAT(openScenes(), ElementsAre("Test"));

    EXPECT_FALSE(scenes.unloadSceneAsync("Extra"));
    EXPECT_THAT(errors(), ElementsAre("no open scene \"Extra\" to unload"));
}

TEST_F(SceneManagerTest, UnloadOfASceneAlreadyClosedLeavesItsSuccessorOpen) {
    // As when the host returns to the base scene and unloads the one it left.
    auto back = scenes.loadSceneAsync(vz::SceneManager::buildIndex("ScnTestOne"));
    // Test is still open when this is requested, so an operation is given; by the time it runs,
    // the load queued before it has closed Test. It must finish without closing whatever took that
    // place.
    auto unload = scenes.unloadSceneAsync("Test");
    ASSERT_TRUE(back && unload);
    viewer.step(0.1f);
    EXPECT_TRUE(unload->isDone());
    EXPECT_THAT(openScenes(), ElementsAre("ScnTestOne"));
}

TEST_F(SceneManagerTest, UnloadingAllPackagesEndsWhatCameFromThem) {
    open("First");
    engine().createScene("Extra").createObject("X");
    // One node a frame leaves the five-node copy unfinished after the single step below.
    scenes.setNodeBudget(1);
    auto pending = scenes.loadSceneAsync("First");
    ASSERT_TRUE(pending);
    viewer.step(0.1f);  // the new copy is partly built
    events.clear();

    scenes.unloadAllPackages();
    // Both effects are immediate: the pending load counts as done and the package's objects can no
    // longer be found. The scene list is compared after the next frame.
    EXPECT_TRUE(pending->isDone());
    EXPECT_EQ(engine().find("Part"), nullptr);
    EXPECT_NE(engine().find("X"), nullptr);
    viewer.step(0.1f);
    EXPECT_THAT(openScenes(), ElementsAre("Extra"));
    // One onDestroy, from the scene that was open; the partly built copy leaves no event.
    EXPECT_THAT(events, ElementsAre("first.onDestroy"));
}

TEST_F(SceneManagerTest, ReloadStartsTheActiveSceneAfresh) {
    open("First");
    ASSERT_TRUE(engine().find("Part"));
    ScenePart* before = engine().find("Part")->getComponent<ScenePart>();
    vz::Ref<ScenePart> beforeRef(before);
    // Marks this instance: its onDestroy is noted as "changed", while the rebuilt one has the
    // label from the package again.
    before->label = "changed";

    auto op = scenes.reloadActiveScene();
    ASSERT_TRUE(op);
    runUntilDone(*op);
    EXPECT_FALSE(beforeRef);
    ASSERT_TRUE(engine().find("Part"));
    EXPECT_EQ(engine().find("Part")->getComponent<ScenePart>()->label, "first");

    ASSERT_TRUE(engine().openBuiltinScene("ScnTestOne"));
    runUntilDone(*scenes.reloadActiveScene());
    EXPECT_THAT(events, ElementsAre("first.onCreate in First", "changed.onDestroy",
                                    "first.onCreate in First", "first.onDestroy",
                                    "ScnTestOne.onCreate in ScnTestOne", "ScnTestOne.onDestroy",
                                    "ScnTestOne.onCreate in ScnTestOne"));

    engine().closeAllScenes();
    // With no scene open there is nothing to reload, and the active name is the empty string.
    EXPECT_FALSE(scenes.reloadActiveScene());
    EXPECT_EQ(scenes.activeSceneName(), "");
}

}  // namespace
