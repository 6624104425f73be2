// The sample showroom drawn by the Filament renderer, headless (software rasterising under Xvfb:
// the figures are for tracking, not goals):
//   BM_RenderFrame/<w>/<h>   one frame, stepped, drawn and waited for; sync_ms is the viewer's own
//                            work in it (settings, camera, scene mirroring), sync_share its part
//                            of the frame (goal: below 0.1)
//   BM_LoadToFirstFrame      from asking for the scene to its first frame drawn
// Skipped, with the reason, where no renderer can start (no X display).
#ifdef VZ_RENDER_FILAMENT

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "render/filament/FilamentRenderer.h"
#include "showroom.h"
#include "viewer/viewer.h"

namespace {

using vzbench::kDt;

std::unique_ptr<vz::FilamentRenderer> makeRenderer(benchmark::State& state, int w, int h) {
    std::string why;
    auto renderer = vz::FilamentRenderer::create({nullptr, w, h}, why);
    if (!renderer) state.SkipWithError(("no renderer here: " + why).c_str());
    return renderer;
}

void BM_RenderFrame(benchmark::State& state) {
    auto renderer = makeRenderer(state, int(state.range(0)), int(state.range(1)));
    if (!renderer) return;
    vz::FilamentRenderer& r = *renderer;
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    if (!vzbench::loadShowroom(viewer))
        return state.SkipWithError("the sample package did not open");
    viewer.setRenderer(std::move(renderer));
    viewer.step(kDt);  // shaders and buffers are made in the first frame
    r.finish();
    double sync = 0, total = 0;
    for (auto _ : state) {
        r.drawNextFrame();  // drawn whether or not the scene moved
        const auto start = std::chrono::steady_clock::now();
        viewer.step(kDt);
        r.finish();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        sync += r.lastSyncMilliseconds();
    }
    const double frames = double(state.iterations());
    state.counters["sync_ms"] = sync / frames;
    state.counters["frame_ms"] = total / frames;
    state.counters["sync_share"] = total > 0 ? sync / total : 0;
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({320, 180})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto renderer = makeRenderer(state, 1280, 720);
            if (!renderer) return;
            vz::FilamentRenderer& r = *renderer;
            vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
            viewer.setRenderer(std::move(renderer));
            state.ResumeTiming();
            if (!vzbench::loadShowroom(viewer))
                return state.SkipWithError("the sample package did not open");
            viewer.step(kDt);
            r.finish();
            state.PauseTiming();
        }  // the viewer and its renderer go outside the measured time
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

#endif  // VZ_RENDER_FILAMENT
