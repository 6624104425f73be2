// A frame of the bundled showroom, the way a device runs it:
//   BM_ShowroomFrame/idle   nothing touched: every component's per-frame step, the camera rig
//                           and the zoom controller's checks
//   BM_ShowroomFrame/drag   the primary button held and the pointer moving every frame, with a
//                           wheel step every tenth frame: the orbit and zoom paths at work
// Times are per frame; the difference of the two is what orbiting and zooming add.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "viewer/viewer.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Opens the sample's second-generation scene and runs past its intro; false when it cannot.
bool openShowroom(vz::Viewer& viewer) {
    vz::SceneManager& scenes = viewer.engine().sceneManager();
    if (!scenes.loadPackage(VZ_SOURCE_DIR "/assets/samples/vehicle.gltf")) return false;
    auto loading = scenes.loadSceneAsync("Gen2Showroom");
    if (!loading) return false;
    while (!loading->isDone()) viewer.step(kDt);
    for (int i = 0; i < 600; ++i) viewer.step(kDt);  // past the intro and its blends
    return true;
}

void BM_ShowroomFrame(benchmark::State& state) {
    const bool drag = state.range(0) != 0;
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    if (!openShowroom(viewer)) return state.SkipWithError("the sample package did not open");
    vz::Input& input = viewer.engine().input();
    long long frame = 0;
    if (drag) input.mouseButton(0, true);
    for (auto _ : state) {
        if (drag) {
            const float t = float(frame) * 0.05f;
            input.mouseMove({640 + 200 * std::cos(t), 360 + 100 * std::sin(t)});
            if (frame % 10 == 0) input.scroll(frame % 20 == 0 ? 0.1f : -0.1f);
        }
        viewer.step(kDt);
        ++frame;
    }
}
BENCHMARK(BM_ShowroomFrame)->ArgName("drag")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
