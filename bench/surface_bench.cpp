// A frame of the sample showroom as an embedding host drives it, offscreen at 1280 x 720: the
// view's frame clock, step and draw (EmbeddedView, what every JNI frame call runs) against the
// session runner's own frame (Viewer::step with its renderer), one after the other in the same
// run, each viewer alone with its graphics engine. Counters: surface_ms and session_ms per frame,
// and overhead, the view's extra share (goal: at most 0.05). The JNI transition itself (well
// under a microsecond a call) is not in it: the benchmark runs no Java VM.
#ifdef VZ_RENDER_FILAMENT

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "render/filament/FilamentRenderer.h"
#include "showroom.h"
#include "viewer/embedded_view.h"
#include "viewer/viewer.h"

namespace {

using vzbench::kDt;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 40;
constexpr int64_t kFrameNanos = 1'000'000'000 / 60;

void quiet(vz::LogLevel, std::string_view) {}

// Milliseconds per frame over kFrames frames, each drawn and waited for; the first frame (shaders
// and buffers are made in it) is not counted. Negative when the scene did not open.
template <typename F>
double perFrame(vz::Viewer& viewer, F&& frame) {
    auto* renderer = dynamic_cast<vz::FilamentRenderer*>(viewer.renderer());
    if (!renderer) return -1;
    frame();
    renderer->finish();
    if (renderer->drawnRenderables() == 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        renderer->drawNextFrame();  // drawn whether or not the scene moved
        frame();
        renderer->finish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           kFrames;
}

double sessionFrame() {
    std::string why;
    auto renderer = vz::FilamentRenderer::create({nullptr, kWidth, kHeight}, why);
    if (!renderer) return -1;
    vz::Viewer viewer(nullptr, quiet);
    if (!vzbench::loadShowroom(viewer)) return -1;
    viewer.setRenderer(std::move(renderer));
    // The display is the image's size, as the view's attach makes it.
    viewer.engine().display().setResolution(kWidth, kHeight, true);
    return perFrame(viewer, [&] { viewer.step(kDt); });
}

double surfaceFrame() {
    vz::Viewer viewer(nullptr, quiet);
    vz::EmbeddedView view(viewer);
    view.attach(nullptr, kWidth, kHeight);
    int64_t clock = 0;
    // The view's first frame opens the base scene, as a host's does; the showroom comes after.
    view.renderFrame(clock += kFrameNanos);
    if (!vzbench::loadShowroom(viewer)) return -1;
    return perFrame(viewer, [&] { view.renderFrame(clock += kFrameNanos); });
}

void BM_SurfaceFrame(benchmark::State& state) {
    double session = 0, surface = 0;
    for (auto _ : state) {
        session = sessionFrame();
        surface = surfaceFrame();
        if (session < 0 || surface < 0)
            return state.SkipWithError("no renderer here, or the showroom did not open");
    }
    state.counters["session_ms"] = session;
    state.counters["surface_ms"] = surface;
    state.counters["overhead"] = surface / session - 1;
}
BENCHMARK(BM_SurfaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

#endif  // VZ_RENDER_FILAMENT
