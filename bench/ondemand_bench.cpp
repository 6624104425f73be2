// Frames of the sample showroom, drawn by the Filament renderer into a 1280 x 720 headless image,
// when nothing changes and when the view orbits:
//   BM_ActiveFrame   a drag orbits the camera, so every frame is drawn; stepped and waited for
//   BM_IdleFrame     the same scene left still, so no frame is drawn; idle_to_active is its time
//                    over BM_ActiveFrame's of the same run (goal: at most 0.05)
// drawn_per_frame counts the frames the renderer drew. Skipped where no renderer can start.
#ifdef VZ_RENDER_FILAMENT

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/input.h"
#include "render/filament/FilamentRenderer.h"
#include "showroom.h"
#include "viewer/viewer.h"

namespace {

using vzbench::kDt;
using Clock = std::chrono::steady_clock;

double activeFrameMs = 0;  // BM_ActiveFrame's, for BM_IdleFrame's ratio

// The showroom settled and drawn once; null, with the state skipped, where it cannot be.
vz::FilamentRenderer* openShowroom(benchmark::State& state, vz::Viewer& viewer) {
    std::string why;
    auto renderer = vz::FilamentRenderer::create({nullptr, 1280, 720}, why);
    if (!renderer) return state.SkipWithError(("no renderer here: " + why).c_str()), nullptr;
    if (!vzbench::loadShowroom(viewer))
        return state.SkipWithError("the sample package did not open"), nullptr;
    for (int i = 0; i < 180; ++i) viewer.step(kDt);  // past the intro
    vz::FilamentRenderer* r = renderer.get();
    viewer.setRenderer(std::move(renderer));
    viewer.step(kDt);
    r->finish();
    return r;
}

// Steps and waits for each frame, with feed() before each; the mean frame time in ms.
template <typename Feed>
double frames(benchmark::State& state, vz::Viewer& viewer, vz::FilamentRenderer& r, Feed feed) {
    const uint64_t drawnBefore = r.framesDrawn();
    double total = 0;
    for (auto _ : state) {
        feed();
        const auto start = Clock::now();
        viewer.step(kDt);
        r.finish();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const double count = double(state.iterations());
    state.counters["frame_ms"] = total / count;
    state.counters["drawn_per_frame"] = double(r.framesDrawn() - drawnBefore) / count;
    return total / count;
}

void BM_ActiveFrame(benchmark::State& state) {
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    vz::FilamentRenderer* r = openShowroom(state, viewer);
    if (!r) return;
    vz::Input& input = viewer.engine().input();
    float x = 200;
    input.touch(0, vz::TouchPhase::Began, {x, 360});
    activeFrameMs = frames(state, viewer, *r, [&] {
        // Across the view and back to its start, a few pixels a frame.
        x = x >= 1000 ? 200 : x + 4;
        input.touch(0, vz::TouchPhase::Moved, {x, 360});
    });
}
BENCHMARK(BM_ActiveFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_IdleFrame(benchmark::State& state) {
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    vz::FilamentRenderer* r = openShowroom(state, viewer);
    if (!r) return;
    const double idle = frames(state, viewer, *r, [] {});
    if (activeFrameMs > 0) state.counters["idle_to_active"] = idle / activeFrameMs;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // VZ_RENDER_FILAMENT
