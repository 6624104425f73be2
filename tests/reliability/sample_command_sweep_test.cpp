// Every operation of every component in every sample scene, with hostile texts and the number
// limits inside lists and codes: nothing crashes, a command that fails writes one error line per
// component that failed and, where every target failed, changes and sends nothing. Scenes come from
// the sample packages and operations from the type registry, so new ones are swept as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "reliability/sample_scenes.h"
#include "reliability/session_tally.h"
#include "support/hostile_texts.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

using vzrel::SampleScene;
using vzrel::sampleScenes;
using vzrel::Target;

// Whether anything a command can change has changed, cheap enough to take once per command:
// every object's activity, transform, components (type, enabled) and renderers' materials, and
// every shown material's properties, as raw values in walk order (tests/support/state_snapshot.h
// says what changed, at a cost too high for every command of a sweep).
class Fingerprint {
  public:
    explicit Fingerprint(vz::Engine& engine) {
        std::vector<const vz::Material*> materials;
        for (const auto& scene : engine.scenes())
            scene->forEachObject([&](vz::Object& o) {
                add(&o);
                add(o.activeSelf());
                const vz::Vec3 p = o.localPosition(), s = o.localScale();
                const vz::Quat q = o.localRotation();
                for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) add(v);
                for (const auto& c : o.components()) {
                    add(&c->typeInfo());
                    add(c->enabled());
                }
                for (const vz::MeshRenderer* r : o.getComponents<vz::MeshRenderer>())
                    for (const auto& m : r->materials) {
                        add(m.get());
                        if (m) materials.push_back(m.get());
                    }
            });
        for (const vz::Material* m : materials)
            for (const auto& [name, value] : m->properties()) {
                add(std::hash<std::string>()(name));
                std::visit([this](const auto& v) { add(v); }, value);
            }
    }
    bool operator==(const Fingerprint&) const = default;

  private:
    template <typename T>
    void add(const T& value) {
        if constexpr (std::is_same_v<T, std::shared_ptr<vz::Texture>>) {
            add(value.get());
        } else {
            static_assert(std::is_trivially_copyable_v<T>);
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            words_.insert(words_.end(), bytes, bytes + sizeof value);
        }
    }

    std::vector<unsigned char> words_;
};

class SampleSweep : public ::testing::TestWithParam<SampleScene> {
  protected:
    static constexpr float kFrame = 0.05f;

    SampleSweep() : viewer(&tally, tally.sink()) { viewer.setDataFolder(data.path()); }

    vz::Engine& engine() { return viewer.engine(); }

    // Opens the scene (again, after a command closed it or its package).
    void open() {
        vz::SceneManager& scenes = engine().sceneManager();
        if (scenes.packageCount() == 0) {
            ASSERT_TRUE(scenes.loadPackage(GetParam().package));
        }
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

    // The display, the time scale and the main camera's background.
    std::string settings() {
        const vz::Display& d = engine().display();
        const vz::Camera* main = vz::Camera::main(engine());
        return ::testing::PrintToString(std::make_tuple(
            d.targetFrameRate, d.msaaSamples, d.width(), d.height(), d.fullScreen(),
            int(d.orientation), engine().time().timeScale,
            main ? ::testing::PrintToString(main->backgroundColor) : "no main camera"));
    }

    // Sends one command and checks what a failure must leave; returns whether it failed.
    bool sweep(const Target& target, const std::string& text) {
        const std::vector<std::string> types = receivers(target);
        const Fingerprint before(engine());
        const std::string settingsBefore = settings();
        const size_t calls = tally.calls;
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
        if (failed == types.size() &&
            std::none_of(tally.errors.begin(), tally.errors.end(), stoppedAtAnUnsetReference)) {
            EXPECT_EQ(tally.calls, calls) << "a failed command sent " << tally.messages.front();
            EXPECT_TRUE(Fingerprint(engine()) == before && settings() == settingsBefore)
                << "a failed command changed something: " << tally.errors.front();
        }
        return true;
    }

    // Steps done before the command met an unset reference, or a component still to come, stay
    // done.
    static bool stoppedAtAnUnsetReference(const std::string& line) {
        for (const char* reason : {"unset", "destroyed", "not connected yet"})
            if (line.find(reason) != std::string::npos) return true;
        return false;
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
            if (!isOpen()) {
                ASSERT_NO_FATAL_FAILURE(open());
            }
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
    if (!isOpen()) {
        ASSERT_NO_FATAL_FAILURE(open());
    }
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
