// What a host app feels, drawn by the Filament renderer (headless, 1280 x 720, software
// rasterising under Xvfb):
//   BM_HostLoadToVehicle/package:<0|1>
//                          from asking for the package (0: the bundled sample's "Gen2Showroom",
//                          1: the synthetic package of 20 000 nodes and 2 000 meshes) to the end
//                          of the first frame that draws every renderable the settled scene
//                          draws, the vehicle included (not merely the first frame). frames: how
//                          many it took; rss_MB: the process's resident memory then, viewer,
//                          renderer and driver included; load_rss_MB: what the load added to it;
//                          package_MB: the package's files; load_rss_per_package
//   BM_HostConfigureSwitch from sending "ConfigureSwitch" of a body colour to the end of the
//                          first drawn frame whose pixels show the new colour; frames as above,
//                          idle_changed_pixels what a frame changes without a command
// Skipped, with the reason, where no renderer can start (no X display).
#ifdef VZ_RENDER_FILAMENT

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "render/filament/FilamentRenderer.h"
#include "showroom.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vzbench::kDt;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMaxFrames = 600;

struct Package {
    fs::path gltf;
    const char* scene;
};

Package packageOf(const benchmark::State& state) {
    if (state.range(0) == 0) return {VZ_SOURCE_DIR "/assets/samples/vehicle.gltf", "Gen2Showroom"};
    return {vzbench::syntheticPackage(), vzbench::syntheticPackageScene()};
}

// The package file and every file beside it but other packages (buffers, images).
double packageMB(const fs::path& gltf) {
    uintmax_t bytes = fs::file_size(gltf);
    for (const fs::directory_entry& e : fs::directory_iterator(gltf.parent_path()))
        if (e.is_regular_file() && e.path().extension() != ".gltf") bytes += e.file_size();
    return double(bytes) / 1e6;
}

double residentMB() {
    return double(vzbench::statusKiB("VmRSS")) / 1024.0;
}

struct Host {
    std::unique_ptr<vz::Viewer> viewer;
    vz::FilamentRenderer* renderer = nullptr;
};

Host makeHost(benchmark::State& state) {
    std::string why;
    auto renderer = vz::FilamentRenderer::create({nullptr, kWidth, kHeight}, why);
    if (!renderer) {
        state.SkipWithError(("no renderer here: " + why).c_str());
        return {};
    }
    Host host{std::make_unique<vz::Viewer>(nullptr, [](vz::LogLevel, std::string_view) {}),
              renderer.get()};
    host.viewer->setRenderer(std::move(renderer));
    return host;
}

// One frame stepped, drawn and waited for, as a display shows it.
void drawFrame(Host& host) {
    host.viewer->step(kDt);
    host.renderer->finish();
}

// Loads the package and draws frames until one draws at least drawn renderables (any frame, for
// drawn 0); the frames taken, or 0 when the load fails or no frame gets there.
int loadUntilDrawn(benchmark::State& state, Host& host, const Package& package, size_t drawn) {
    vz::SceneManager& scenes = host.viewer->engine().sceneManager();
    if (!scenes.loadPackage(package.gltf))
        return state.SkipWithError("the package does not load"), 0;
    auto loading = scenes.loadSceneAsync(package.scene);
    if (!loading) return state.SkipWithError("the package has no such scene"), 0;
    for (int frames = 1; frames <= kMaxFrames; ++frames) {
        drawFrame(host);
        if (loading->isDone() && host.renderer->drawnRenderables() >= drawn) return frames;
    }
    state.SkipWithError("the scene never drew everything it draws once settled");
    return 0;
}

// What the settled scene draws: the load, then two seconds of frames.
size_t settledRenderables(benchmark::State& state, const Package& package) {
    Host host = makeHost(state);
    if (!host.viewer || !loadUntilDrawn(state, host, package, 0)) return 0;
    for (int i = 0; i < 120; ++i) drawFrame(host);
    return host.renderer->drawnRenderables();
}

void BM_HostLoadToVehicle(benchmark::State& state) {
    const Package package = packageOf(state);
    const size_t drawn = settledRenderables(state, package);
    if (drawn == 0) return;
    double frames = 0, rss = 0, loadRss = 0;
    for (auto _ : state) {
        Host host = makeHost(state);  // the renderer's start is the app's, not the load's
        if (!host.viewer) return;
        drawFrame(host);  // the renderer's own first-frame work, before anything is loaded
        const double before = residentMB();
        const Clock::time_point start = Clock::now();
        const int taken = loadUntilDrawn(state, host, package, drawn);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!taken) return;
        frames += taken;
        rss += residentMB();
        loadRss += residentMB() - before;
    }
    const double n = double(state.iterations());
    const double packageSize = packageMB(package.gltf);
    state.counters["frames"] = frames / n;
    state.counters["rss_MB"] = rss / n;
    state.counters["load_rss_MB"] = loadRss / n;
    state.counters["package_MB"] = packageSize;
    state.counters["load_rss_per_package"] = loadRss / n / packageSize;
}
BENCHMARK(BM_HostLoadToVehicle)
    ->ArgName("package")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Pixels that differ by more than a rounding step in any channel.
size_t differingPixels(const vz::Pixels& a, const vz::Pixels& b) {
    if (!a.data || !b.data || a.width != b.width || a.height != b.height) return 0;
    const auto x = a.rgba(), y = b.rgba();
    size_t count = 0;
    for (size_t i = 0; i < x.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(x[i + k]) - int(y[i + k])) > 8) {
                ++count;
                break;
            }
    return count;
}

void BM_HostConfigureSwitch(benchmark::State& state) {
    Host host = makeHost(state);
    if (!host.viewer) return;
    if (!vzbench::loadShowroom(*host.viewer))
        return state.SkipWithError("the sample package did not open");
    for (int i = 0; i < 600; ++i) host.viewer->step(kDt);  // past the intro and its blends
    drawFrame(host);
    constexpr const char* kCodes[] = {"ex_color_1_Aster", "ex_color_5_Aster"};
    // At least a thousandth of the image: the body, not a stray pixel of a moving reflection.
    constexpr size_t kShown = size_t(kWidth) * kHeight / 1000;
    // What a frame changes with no command (moving reflections, an idle camera): the colour
    // must change far more than that.
    const vz::Pixels still = host.renderer->readPixels();
    drawFrame(host);
    const size_t idle = differingPixels(still, host.renderer->readPixels());
    double frames = 0;
    long long round = 0;
    for (auto _ : state) {
        const vz::Pixels before = host.renderer->readPixels();
        const Clock::time_point start = Clock::now();
        host.viewer->send("APIControl", "ConfigureSwitch", kCodes[round++ % 2]);
        double seconds = 0;
        int taken = 0;
        for (bool shown = false; !shown;) {
            if (++taken > 60) return state.SkipWithError("the colour never showed");
            const Clock::time_point frameStart = taken == 1 ? start : Clock::now();
            drawFrame(host);
            seconds += std::chrono::duration<double>(Clock::now() - frameStart).count();
            shown = differingPixels(before, host.renderer->readPixels()) >= 2 * idle + kShown;
        }
        state.SetIterationTime(seconds);
        frames += taken;
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["idle_changed_pixels"] = double(idle);
}
BENCHMARK(BM_HostConfigureSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

#endif  // VZ_RENDER_FILAMENT
