// A frame of the bundled showroom, the way a device runs it:
//   BM_ShowroomFrame/idle   nothing touched: every component's per-frame step, the camera rig
//                           and the zoom controller's checks
//   BM_ShowroomFrame/drag   the primary button held and the pointer moving every frame, with a
//                           wheel step every tenth frame: the orbit and zoom paths at work
// Times are per frame; the difference of the two is what orbiting and zooming add.
// allocs_per_frame counts the heap allocations of the timed frames, input included, after two
// seconds of the same input.
//   BM_Frame/copies:N       the vehicle copied N times, every door, window, sunshade, the
//                           tailgate, bonnet, mirrors, variants, charging and the wheels of
//                           every copy moving at once while the outside view turns toward the
//                           sliding door: us_per_frame is the median frame, us_per_command_frame
//                           the median frame that runs the 20 commands (each reaching every
//                           copy), allocs_per_frame the heap allocations of a frame once every
//                           motion has started
//   BM_FrameScaling         the 10- and 100-copy cases of BM_Frame, their rounds interleaved in
//                           one run: the ratios of their median motion and command frames
//   BM_Gen1Frame            the first-generation showroom with every door, window, the tailgate,
//                           the front and rear seats, the leg rest, the roof window and both roof
//                           rolls moving while the view blends between the outside and the
//                           driver's seat: the same two counters
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "showroom.h"
#include "viewer/viewer.h"

// Counted by the binary's replacement of operator new.
long long heapAllocationCount();

namespace {

using vzbench::kDt;

// Opens the sample's second-generation scene and runs past its intro; false when it cannot.
bool openShowroom(vz::Viewer& viewer) {
    if (!vzbench::loadShowroom(viewer)) return false;
    for (int i = 0; i < 600; ++i) viewer.step(kDt);  // past the intro and its blends
    return true;
}

void BM_ShowroomFrame(benchmark::State& state) {
    const bool drag = state.range(0) != 0;
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    if (!openShowroom(viewer)) return state.SkipWithError("the sample package did not open");
    vz::Input& input = viewer.engine().input();
    long long frame = 0;
    auto step = [&] {
        if (drag) {
            const float t = float(frame) * 0.05f;
            input.mouseMove({640 + 200 * std::cos(t), 360 + 100 * std::sin(t)});
            if (frame % 10 == 0) input.scroll(frame % 20 == 0 ? 0.1f : -0.1f);
        }
        viewer.step(kDt);
        ++frame;
    };
    if (drag) input.mouseButton(0, true);
    // Two seconds of the same input first: the first drag and zoom steps grow the storage that
    // the later ones reuse, which is start-up, not a frame of a running drag.
    for (int i = 0; i < 120; ++i) step();
    const long long allocationsBefore = heapAllocationCount();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        double(heapAllocationCount() - allocationsBefore) / double(state.iterations());
}
BENCHMARK(BM_ShowroomFrame)->ArgName("drag")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The vehicle's own roots; the camera rig, the loaders, the host cycle and the state cache are
// the showroom's and stay single.
constexpr std::array<std::string_view, 7> kVehicleRoots{
    "APIControl", "CarPhysics", "CarLight", "CarWrap", "AnimationControl", "MatSwitch", "Vehicle"};

// Gathers the vehicle's roots under one object and copies that, so that each copy's references
// point into the copy; every copy keeps the names, so each command reaches all of them.
bool copyVehicle(vz::Engine& engine, int copies) {
    vz::Object* surface = engine.find("APIControl");
    if (!surface) return false;
    vz::Object& group = surface->scene().createObject("VehicleGroup");
    for (std::string_view name : kVehicleRoots) {
        vz::Object* root = engine.find(name);
        if (!root) return false;
        root->setParent(&group);
    }
    for (int i = 1; i < copies; ++i) engine.instantiate(group);
    return true;
}

void sendMotions(vz::Viewer& viewer, bool open) {
    // The exact text 1 on the sliding doors also starts the outside view's turn.
    for (const char* door :
         {"ControlLFDoor", "ControlRFDoor", "ControlLRDoorTranslation", "ControlRRDoorTranslation"})
        viewer.send("APIControl", door, open ? "1" : "0");
    for (const char* pane : {"ControlLFWindow", "ControlLRWindow", "ControlRFWindow",
                             "ControlRRWindow", "ControlLRSunShine", "ControlRRSunShine"})
        viewer.send("APIControl", pane, open ? "100" : "0");
    // The body: tailgate (5 s), bonnet, roof sunshade, mirrors folding, fridge and model variants.
    viewer.send("APIControl", "ControlTailGate", open ? "100" : "0");
    viewer.send("APIControl", "ControlBonnet", open ? "1" : "0");
    viewer.send("APIControl", "ControlSunShade", open ? "100" : "0");
    viewer.send("APIControl", "ControlLRealViewMirror", open ? "0" : "1");
    viewer.send("APIControl", "ControlRRealViewMirror", open ? "0" : "1");
    viewer.send("APIControl", "ControlFridgeType", open ? "2" : "0");
    viewer.send("APIControl", "ControlHighOrLowModel", open ? "2" : "1");
    viewer.send("APIControl", "ControlSetLuxOrAce", open ? "1" : "0");
    // Charging: flap, cable glow and flow; the wheels spin while the speed is not zero.
    viewer.send("APIControl", "ControlCharging", open ? "1" : "0");
    viewer.send("APIControl", "ControlVehicleSpeed", open ? "0.5" : "0");
}

// Frames timed per opening: inside the view's one-second turn, so that everything runs.
constexpr int kMotionFrames = 55;
// Longer than the slowest motion (the tailgate's 5 s) and the roof sunshade's 5 s lock.
constexpr int kSettleFrames = 360;

void runFrames(vz::Viewer& viewer, int frames) {
    for (int i = 0; i < frames; ++i) viewer.step(kDt);
}

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The frame that runs the commands just sent: its time.
double commandFrame(vz::Viewer& viewer) {
    const Clock::time_point start = Clock::now();
    viewer.step(kDt);
    return microsSince(start);
}

// Lets the opening finish, closes everything, then opens again up to the frame the commands run
// in, whose time it returns.
double restartMotions(vz::Viewer& viewer) {
    runFrames(viewer, kSettleFrames);
    sendMotions(viewer, false);
    runFrames(viewer, kSettleFrames);
    sendMotions(viewer, true);
    return commandFrame(viewer);
}

double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times frames in rounds of kMotionFrames, calling restart (untimed; it returns the time of the
// frame that ran the round's commands) between rounds: the median frame, the median command
// frame (firstCommandFrame, the one before the first round, included) and the heap allocations
// per frame.
template <typename Restart>
void timeMotionFrames(benchmark::State& state, vz::Viewer& viewer, double firstCommandFrame,
                      Restart restart) {
    std::vector<double> frameMicros;
    std::vector<double> commandMicros{firstCommandFrame};
    frameMicros.reserve(size_t(state.max_iterations));
    long long allocations = 0;
    int motionFrame = 0;
    for (auto _ : state) {
        if (motionFrame == kMotionFrames) {
            state.PauseTiming();
            commandMicros.push_back(restart());
            motionFrame = 0;
            state.ResumeTiming();
        }
        const long long allocationsBefore = heapAllocationCount();
        const Clock::time_point start = Clock::now();
        viewer.step(kDt);
        const Clock::time_point end = Clock::now();
        allocations += heapAllocationCount() - allocationsBefore;
        frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++motionFrame;
    }
    state.counters["us_per_frame"] = median(frameMicros);
    state.counters["us_per_command_frame"] = median(commandMicros);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

void BM_Frame(benchmark::State& state) {
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    if (!openShowroom(viewer)) return state.SkipWithError("the sample package did not open");
    // One vehicle stays as shipped: gathering its roots moves them behind the camera rig, which
    // shortens the main camera's per-frame search and would flatter the single-vehicle figure.
    const int copies = int(state.range(0));
    if (copies > 1 && !copyVehicle(viewer.engine(), copies))
        return state.SkipWithError("the showroom lacks the vehicle's roots");
    runFrames(viewer, kSettleFrames);  // the copies' start-up
    sendMotions(viewer, true);
    const double first = commandFrame(viewer);
    timeMotionFrames(state, viewer, first, [&] { return restartMotions(viewer); });
}
BENCHMARK(BM_Frame)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The 10- and 100-copy viewers side by side, their rounds interleaved, so that a burst of other
// work on a shared machine falls on both: the ratios of their medians are this case's figures.
void BM_FrameScaling(benchmark::State& state) {
    struct Side {
        int copies;
        std::unique_ptr<vz::Viewer> viewer;
        std::vector<double> frames;
        std::vector<double> commands;
    };
    std::array<Side, 2> sides{Side{10, nullptr, {}, {}}, Side{100, nullptr, {}, {}}};
    for (Side& side : sides) {
        side.viewer = std::make_unique<vz::Viewer>(nullptr, [](vz::LogLevel, std::string_view) {});
        if (!openShowroom(*side.viewer) || !copyVehicle(side.viewer->engine(), side.copies))
            return state.SkipWithError("the sample package did not open with the vehicle's roots");
        runFrames(*side.viewer, kSettleFrames);
    }
    for (auto _ : state) {
        for (Side& side : sides) {
            side.commands.push_back(restartMotions(*side.viewer));
            for (int i = 0; i < kMotionFrames; ++i) {
                const Clock::time_point start = Clock::now();
                side.viewer->step(kDt);
                side.frames.push_back(microsSince(start));
            }
        }
    }
    const double frame10 = median(sides[0].frames), frame100 = median(sides[1].frames);
    const double command10 = median(sides[0].commands), command100 = median(sides[1].commands);
    state.counters["us_per_frame_10"] = frame10;
    state.counters["us_per_frame_100"] = frame100;
    state.counters["frame_ratio"] = frame100 / frame10;
    state.counters["us_per_command_frame_10"] = command10;
    state.counters["us_per_command_frame_100"] = command100;
    state.counters["command_ratio"] = command100 / command10;
}
BENCHMARK(BM_FrameScaling)->Iterations(15)->Unit(benchmark::kMillisecond);

// Toggles every first-generation part; each call reverses the last. The view alternates between
// the driver's seat and the outside, so every round blends; the seat switch closes the doors
// first, and the door toggles after it open them again.
void sendGen1Motions(vz::Viewer& viewer, bool toSeat) {
    viewer.send("APIControl", toSeat ? "GoinToDrv" : "GoinToOut");
    for (const char* n : {"1", "2", "3", "4"}) {
        viewer.send("APIControl", "DoorControl", n);
        viewer.send("APIControl", "WindowControl", n);
    }
    for (const char* op :
         {"TrunkControl", "DoFrontSeats", "DoRearSeat", "LegHolder", "RVBTopWindow", "InTopWindow"})
        viewer.send("APIControl", op);
}

// Longer than the slowest first-generation motion, the rear roof roll's 13 s and its lock, and
// than the front seats' 14 s sequence.
constexpr int kGen1SettleFrames = 900;

void BM_Gen1Frame(benchmark::State& state) {
    vz::Viewer viewer(nullptr, [](vz::LogLevel, std::string_view) {});
    if (!vzbench::loadShowroom(viewer, "Gen1Showroom"))
        return state.SkipWithError("the sample package did not open");
    runFrames(viewer, kGen1SettleFrames);  // past the start-up
    bool toSeat = true;
    sendGen1Motions(viewer, toSeat);
    const double first = commandFrame(viewer);
    timeMotionFrames(state, viewer, first, [&] {
        runFrames(viewer, kGen1SettleFrames);
        toSeat = !toSeat;
        sendGen1Motions(viewer, toSeat);
        return commandFrame(viewer);
    });
}
BENCHMARK(BM_Gen1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
