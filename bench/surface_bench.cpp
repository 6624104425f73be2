// A frame of the sample showroom as an embedding host drives it, offscreen at 1280 x 720: the
// view's frame clock, step and draw (EmbeddedView, what every JNI frame call runs) against the
// session runner's own frame (Viewer::step with its renderer), interleaved in one run so that
// both see the same machine. Counters: surface_ms and session_ms per frame, and overhead, the
// view's extra share (goal: at most 0.05). The JNI transition itself (a few hundred nanoseconds
// a call) is not in it: the benchmark runs no Java VM.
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
constexpr int64_t kFrameNanos = 1'000'000'000 / 60;

void quiet(vz::LogLevel, std::string_view) {}

template <typename F>
double millisecondsOf(F&& frame, const vz::FilamentRenderer& renderer) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    renderer.finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_SurfaceFrame(benchmark::State& state) {
    std::string why;
    auto own = vz::FilamentRenderer::create({nullptr, kWidth, kHeight}, why);
    if (!own) return state.SkipWithError(("no renderer here: " + why).c_str());
    vz::FilamentRenderer& sessionRenderer = *own;
    vz::Viewer session(nullptr, quiet);
    vz::Viewer embedded(nullptr, quiet);
    vz::EmbeddedView view(embedded);
    view.attach(nullptr, kWidth, kHeight);
    auto* viewRenderer = dynamic_cast<vz::FilamentRenderer*>(embedded.renderer());
    if (!viewRenderer) return state.SkipWithError("the view's renderer draws nothing here");
    if (!vzbench::loadShowroom(session) || !vzbench::loadShowroom(embedded))
        return state.SkipWithError("the sample package did not open");
    session.setRenderer(std::move(own));
    // The session's display is the image's size too, as the view's attach makes it.
    session.engine().display().setResolution(kWidth, kHeight, true);
    int64_t clock = 0;
    // Shaders and buffers are made in the first frame.
    session.step(kDt);
    view.renderFrame(clock += kFrameNanos);
    double surface = 0, sessionMs = 0;
    for (auto _ : state) {
        sessionMs += millisecondsOf([&] { session.step(kDt); }, sessionRenderer);
        surface += millisecondsOf([&] { view.renderFrame(clock += kFrameNanos); }, *viewRenderer);
    }
    const double frames = double(state.iterations());
    state.counters["surface_ms"] = surface / frames;
    state.counters["session_ms"] = sessionMs / frames;
    state.counters["overhead"] = sessionMs > 0 ? surface / sessionMs - 1 : 0;
}
BENCHMARK(BM_SurfaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

#endif  // VZ_RENDER_FILAMENT
