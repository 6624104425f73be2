// Every operation of every component in every sample scene, with hostile texts and the number
// limits inside lists and codes: nothing crashes, a command that fails writes one error line per
// component that failed and, where every target failed, changes and sends nothing. Scenes come from
// the sample packages and operations from the type registry, so new ones are swept as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "reliability/sample_scenes.h"
#include "reliability/session_tally.h"
#include "support/hostile_texts.h"
#include "support/state_snapshot.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

using vzrel::SampleScene;
using vzrel::sampleScenes;
using vzrel::Target;

class SampleSweep : public ::testing::TestWithParam<SampleScene> {
  protected:
    static constexpr float kFrame = 0.05f;

    SampleSweep() : viewer(&tally, tally.sink()) { viewer.setDataFolder(data.path()); }

    vz::Engine& engine() { return viewer.engine(); }

    // Opens the scene (again, after a command closed it or its package).
    void open() {
        vz::SceneManager& scenes = engine().sceneManager();
        if (scenes.packageCount() == 0) ASSERT_TRUE(scenes.loadPackage(GetParam().package));
        auto loading = scenes.loadSceneAsync(GetParam().scene);
        ASSERT_TRUE(loading);
        for (int f = 0; f < 1000 && !loading->isDone(); ++f) viewer.step(kFrame);
        ASSERT_TRUE(loading->isDone());
        viewer.step(kFrame);
        ++opens;
    }
    bool isOpen() const {
        const vz::SceneManager& scenes = const_cast<vz::Viewer&>(viewer).engine().sceneManager();
        return scenes.packageCount() > 0 && scenes.activeSceneName() == GetParam().scene;
    }

    // The type names of the components a command reaches, one entry per component.
    std::vector<std::string> receivers(const Target& target) {
        std::vector<std::string> types;
        for (vz::Object* o : engine().findAll(target.first))
            for (const auto& c : o->components())
                if (c->typeInfo().operation(target.second)) types.push_back(c->typeInfo().name);
        return types;
    }

    vztest::StateSnapshot snapshot() {
        vztest::StateSnapshot state(viewer);
        vz::Display& d = engine().display();
        state.watch("display", [&d] {
            return std::make_tuple(d.targetFrameRate, d.msaaSamples, d.width(), d.height(),
                                   d.fullScreen(), int(d.orientation));
        });
        state.watch("time scale", engine().time().timeScale);
        state.watch("background", [this] {
            vz::Camera* main = vz::Camera::main(engine());
            return main ? ::testing::PrintToString(main->backgroundColor) : "no main camera";
        });
        state.watch("host calls", tally.calls);
        return state;
    }

    // Sends one command and checks what a failure must leave; returns whether it failed.
    bool sweep(const Target& target, const std::string& text) {
        const std::vector<std::string> types = receivers(target);
        const vztest::StateSnapshot before = snapshot();
        tally.clear();
        engine().dispatch({target.first, target.second, text});
        size_t failed = 0;
        for (const std::string& line : tally.errors)
            failed += std::any_of(types.begin(), types.end(), [&](const std::string& type) {
                return line.starts_with(type + "." + target.second + ": ");
            });
        if (failed == 0) return false;
        EXPECT_EQ(tally.errors.size(), failed) << "error lines besides the failure";
        EXPECT_LE(failed, types.size()) << "more than one error line per component";
        if (failed == types.size()) EXPECT_TRUE(before.unchanged());
        return true;
    }

    vzrel::SessionTally tally;
    vztest::TempFolder data{"sample_sweep"};
    vz::Viewer viewer;
    int opens = 0;
};

TEST_P(SampleSweep, EveryOperationWithHostileTexts) {
    ASSERT_NO_FATAL_FAILURE(open());
    const std::vector<Target> all = vzrel::targets(engine());
    ASSERT_FALSE(all.empty());
    size_t commands = 0, failures = 0;
    for (const Target& target : all) {
        for (const std::string& text : vztest::limitTexts()) {
            if (!isOpen()) ASSERT_NO_FATAL_FAILURE(open());
            SCOPED_TRACE(target.first + "." + target.second + " \"" + text.substr(0, 24) + "\"");
            ++commands;
            if (sweep(target, text))
                ++failures;
            else
                viewer.step(kFrame);  // a command that did something goes on doing it
        }
    }
    // What the commands set going runs out, and the scene still opens and steps.
    for (int f = 0; f < 200; ++f) viewer.step(kFrame);
    if (!isOpen()) ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(isOpen());
    // The command surfaces still answer.
    const std::map<Target, std::string> probes = {
        {{"APIControl", "FetchState"}, "VR:FetchDone:"},
        {{"APIControl", "CallJs"}, "VR:ButtonClicked:probe"}};
    for (const auto& [probe, answer] : probes) {
        if (!std::binary_search(all.begin(), all.end(), probe)) continue;
        tally.clear();
        viewer.send(probe.first, probe.second, "probe");
        viewer.step(kFrame);
        EXPECT_TRUE(tally.errors.empty()) << tally.errors.front();
        ASSERT_FALSE(tally.messages.empty()) << probe.second;
        EXPECT_TRUE(tally.messages.front().starts_with(answer)) << tally.messages.front();
    }
    std::printf("[ swept    ] %s: %zu operations, %zu commands, %zu failed, %d opens\n",
                GetParam().scene.c_str(), all.size(), commands, failures, opens);
}

TEST(SampleSweepScenes, AreFound) {
    EXPECT_GE(sampleScenes().size(), 3u);
}

std::string sceneName(const ::testing::TestParamInfo<SampleScene>& info) {
    std::string name = info.param.package.stem().string() + "_" + info.param.scene;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSweep, ::testing::ValuesIn(sampleScenes()), sceneName);

}  // namespace
