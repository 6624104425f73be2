// A seeded soak: random host traffic over the sample scenes' own commands (good texts, hostile
// texts, random bytes), with scenes loaded, reloaded and unloaded through the loader's commands and
// the scene manager between them. Nothing may crash or trip a sanitizer, the viewer must still
// answer at the end, and the heap in use at the end of each round, with every package unloaded,
// must stay flat once the first rounds have warmed it up.
//
// CI runs a fixed number of rounds; VZ_SOAK_SECONDS=<n> runs rounds until n seconds have passed
// and VZ_SOAK_SEED=<n> picks another seed; VZ_SOAK_TRACE=1 prints the heap at every power of two
// rounds, to show whether a long run's growth levels off.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "reliability/heap_trend.h"
#include "reliability/sample_scenes.h"
#include "reliability/session_tally.h"
#include "support/hostile_texts.h"
#include "support/temp_folder.h"
#include "viewer/viewer.h"

namespace {

using vzrel::heapInUse;
using vzrel::SampleScene;
using vzrel::Target;

long long envNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

// The hostile and limit texts but the megabyte one: a setter may keep what it is sent (the state
// cache holds texts), and a megabyte held or let go would swamp what the heap measure looks for.
// The sweep sends it to every operation.
const std::vector<std::string>& shortLimitTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const std::string& t : vztest::limitTexts())
            if (t.size() <= 64) out.push_back(t);
        return out;
    }();
    return texts;
}

class Traffic {
  public:
    explicit Traffic(unsigned seed) : rng_(seed) {}

    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[below(unsigned(from.size()))];
    }

    std::string text() {
        switch (below(10)) {
            case 0:
                return pick(shortLimitTexts());
            case 1:
                return bytes(below(16));
            case 2:
                return std::to_string(below(101)) + "." + std::to_string(below(10));
            case 3:
                return std::to_string(below(6)) + "_" + std::to_string(below(6));
            case 4: {
                static const std::vector<std::string> codes = {"ex_color_", "in_color_", "wheels_"};
                return pick(codes) + std::to_string(below(9)) + "_Aster";
            }
            case 5:
                return below(2) ? "1" : "0";
            case 6:
                return "";
            default:
                return std::to_string(int(below(8)) - 1);
        }
    }
    float dt() {
        static const std::vector<float> steps = {0, 1.0f / 60, 0.05f, 0.25f, 1.0f};
        return pick(steps);
    }

  private:
    std::string bytes(size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = char(below(256));
        return s;
    }

    std::mt19937 rng_;
};

class Soak : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.05f;

    Soak() : viewer(&tally, tally.sink()) { viewer.setDataFolder(data.path()); }

    vz::Engine& engine() { return viewer.engine(); }

    void step(float dt) {
        viewer.step(dt);
        tally.clear();
    }
    // Until every scene load and unload has finished.
    void settle() {
        for (int f = 0; f < 400; ++f) step(kFrame);
    }

    // One round: a scene opened by the loader's command, random commands to what it holds, now
    // and then a reload, another load or an unload, and every package unloaded at the end.
    void round(Traffic& traffic) {
        const SampleScene& start = traffic.pick(scenes);
        load(start);
        std::vector<Target> all = vzrel::targets(engine());
        for (int batch = 0; batch < 40; ++batch) {
            for (int i = 0; i < 8 && !all.empty(); ++i) {
                const Target& target = traffic.pick(all);
                viewer.send(target.first, target.second, traffic.text());
            }
            step(traffic.dt());
            ++frames;
            if (traffic.below(25) == 0) {
                disturb(traffic);
                all = vzrel::targets(engine());
            }
            if (traffic.below(30) == 0) engine().time().timeScale = float(traffic.below(3));
        }
        commands += 40 * 8;
        engine().time().timeScale = 1;
        viewer.send("SceneLoader", "UnLoadAllScene", "");
        settle();
        engine().sceneManager().unloadAllPackages();  // where no loader was left to ask
        step(kFrame);
    }

    // Through the loader's command, from the built-in base scene where no scene has a loader, as
    // a host opens its first scene.
    void load(const SampleScene& scene) {
        if (!engine().find("SceneLoader")) engine().sceneManager().openScene(0);
        viewer.send("SceneLoader", "LoadScene", scene.package.string() + "|" + scene.scene);
        settle();
    }

    void disturb(Traffic& traffic) {
        vz::SceneManager& manager = engine().sceneManager();
        const SampleScene& other = traffic.pick(scenes);
        switch (traffic.below(4)) {
            case 0:
                manager.reloadActiveScene();
                break;
            case 1:
                viewer.send("SceneLoader", "LoadScene", other.package.string() + "|" + other.scene);
                break;
            case 2:
                viewer.send("SceneLoader", "UnLoadScene", manager.activeSceneName());
                break;
            default:
                viewer.send("SceneLoader", "UnLoadAllScene", "");
                break;
        }
        ++disturbances;
        for (int f = 0; f < 20; ++f) step(kFrame);
    }

    const std::vector<SampleScene> scenes = vzrel::sampleScenes();
    vzrel::SessionTally tally;
    vztest::TempFolder data{"soak"};
    vz::Viewer viewer;
    size_t commands = 0, frames = 0, disturbances = 0;
};

TEST_F(Soak, RandomTrafficWithLoadsAndUnloadsStaysUpAndFlat) {
    ASSERT_FALSE(scenes.empty());
    const unsigned seed = unsigned(envNumber("VZ_SOAK_SEED", 20261226));
    const long long seconds = envNumber("VZ_SOAK_SECONDS", 0);
    const bool trace = envNumber("VZ_SOAK_TRACE", 0) != 0;
    constexpr int kWarmUpRounds = 5, kCiRounds = 40;
    Traffic traffic(seed);
    vzrel::HeapTrend heap;  // KiB at the end of each round after the warm-up
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    for (int r = 0; seconds > 0 ? elapsed() < double(seconds) : r < kCiRounds; ++r) {
        ASSERT_NO_FATAL_FAILURE(round(traffic));
        if (r < kWarmUpRounds) continue;
        heap.add(double(heapInUse()) / 1024);
        if (trace && std::has_single_bit(unsigned(r)))
            std::printf("[ soak     ] round %d at %.1f s: heap %.1f KiB\n", r, elapsed(),
                        heap.last());
    }
    ASSERT_GE(heap.rounds(), 4u);

    // Still answers: the second-generation showroom opens and its surface reports its state.
    load({scenes.front().package, "Gen2Showroom"});
    ASSERT_EQ(engine().sceneManager().activeSceneName(), "Gen2Showroom");
    viewer.send("APIControl", "FetchState", "");
    viewer.step(kFrame);
    EXPECT_EQ(tally.messages.size(), 1u);
    if (!tally.messages.empty()) {
        EXPECT_TRUE(tally.messages[0].starts_with("VR:FetchDone:"));
    }

    // Flat: no steady climb, and the last round holds little more than the first measured one.
    const double perRound = heap.slope();
    const double growth = heap.growth();
    std::printf(
        "[ soak     ] seed %u: %zu rounds in %.1f s, %zu commands, %zu frames, %zu loads/unloads, "
        "%zu error lines; heap %.0f KiB after warm-up, %.0f KiB at the end, slope %.1f bytes a "
        "round\n",
        seed, heap.rounds() + kWarmUpRounds, elapsed(), commands, frames, disturbances,
        tally.errorCount, heap.first(), heap.last(), perRound * 1024);
    EXPECT_LT(perRound, 64.0) << "KiB a round";
    EXPECT_LT(growth, 1024.0) << "KiB";
}

}  // namespace
