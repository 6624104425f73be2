// The preview window's own view: pan and view lines move the picture drawn and nothing the scene
// sees, a reset gives the scene's picture back, and a recorded session replays the same view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/image_compare.h"
#include "support/renderer_required.h"
#include "support/temp_folder.h"
#include "vzviewer/SessionRecorder.h"
#include "vzviewer/session_runner.h"

using ::testing::HasSubstr;

namespace {

const std::string kSample = std::string(VZ_SOURCE_DIR) + "/assets/samples/vehicle.gltf";
constexpr int kWidth = 320, kHeight = 180;

std::vector<std::string> traceLines(const std::ostringstream& out) {
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// A session on the sample showroom at a small display size, its snapshots into a folder of its
// own.
class ViewSession {
  public:
    explicit ViewSession(std::ostream& out) : runner(out) {
        runner.viewer().engine().display().setResolution(kWidth, kHeight, false);
        runner.setSnapshotFolder(folder.path());
        runner.start();
    }
    void load() { runner.runLine("load " + kSample + " Gen2Showroom", 1); }
    // The current frame, through a snapshot line, once the writer has written it.
    vz::Pixels picture(const std::string& name) {
        runner.runLine("snapshot " + name, 1);
        runner.finishSnapshots();
        return vztest::loadImage(folder.path() / name);
    }
    bool draws() { return runner.viewer().engine().display().device.name != "Headless"; }

    vztest::TempFolder folder{"vzviewer_view"};
    vzviewer::SessionRunner runner;
};

TEST(ViewLines, PanAddsUpWithinItsBoundsAndBadLinesChangeNothing) {
    std::ostringstream out;
    vzviewer::SessionRunner runner(out);
    runner.runLine("pan 30 -20", 1);
    runner.runLine("pan 2.5 4", 2);
    EXPECT_EQ(runner.viewShift(), (vz::Vec2{32.5f, -16}));
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"pan 1", "pan needs <dx> <dy> (pixels, x right, y up)"},
        {"pan 1 2 3", "pan needs <dx> <dy> (pixels, x right, y up)"},
        {"pan", "pan needs <dx> <dy> (pixels, x right, y up)"},
        {"pan 1 x", ""},  // the number parser's own reason
        {"pan nan 0", ""},
        {"view", "view takes reset, not \"\""},
        {"view Reset", "view takes reset, not \"Reset\""},
    };
    int line = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        out.str("");
        runner.runLine(c.line, ++line);
        const std::string prefix = "[0] error: line " + std::to_string(line) + ": ";
        ASSERT_EQ(traceLines(out).size(), 1u) << out.str();
        EXPECT_THAT(traceLines(out)[0], HasSubstr(prefix + c.error));
        EXPECT_EQ(runner.viewShift(), (vz::Vec2{32.5f, -16}));
    }
    EXPECT_EQ(runner.stats().failedLines, int(std::size(cases)));

    // Sums stay finite however far a view is pushed.
    runner.runLine("pan 3e38 -3e38", 30);
    runner.runLine("pan 3e38 -3e38", 31);
    const float far = vzviewer::SessionRunner::kMaxViewShift;
    EXPECT_EQ(runner.viewShift(), (vz::Vec2{far, -far}));
    runner.runLine("pan -1 1", 32);
    EXPECT_EQ(runner.viewShift(), (vz::Vec2{far - 1, 1 - far}));
    runner.runLine("view reset", 33);
    EXPECT_EQ(runner.viewShift(), (vz::Vec2{0, 0}));
}

// The scene's orbit controllers own the camera: a pan leaves the camera, and what a drag does
// to it, exactly as without one.
TEST(ViewLines, TheSceneSeesNoPanAndTheOrbitDragStillWorks) {
    auto session = [](bool panned) {
        std::ostringstream out;
        vzviewer::SessionRunner runner(out);
        runner.start();
        runner.runLine("load " + kSample + " Gen2Showroom", 1);
        runner.runLine("frames 5", 2);
        if (panned) runner.runLine("pan 200 -90", 3);
        runner.runLine("frames 5", 4);
        runner.runLine("dump CameraRig/View1", 5);
        runner.runLine("mouse 640 360 down", 6);
        for (int i = 1; i <= 10; ++i) {
            runner.runLine("mouse " + std::to_string(640 + 15 * i) + " 360", 7);
            runner.runLine("frames 1", 8);
        }
        runner.runLine("mouse 790 360 up", 9);
        runner.runLine("frames 30", 10);
        runner.runLine("dump CameraRig/View1", 11);
        return traceLines(out);
    };
    const std::vector<std::string> plain = session(false), panned = session(true);
    std::vector<std::string> aims;
    for (const std::string& line : panned)
        if (line.find("aim h=") != std::string::npos) aims.push_back(line.substr(line.find(']')));
    ASSERT_EQ(aims.size(), 2u);
    EXPECT_NE(aims[0], aims[1]) << "the drag turned nothing";
    EXPECT_EQ(panned, plain);
}

TEST(ViewPicture, APanShiftsTheVehicleAndAResetGivesTheScenesPictureBack) {
    std::ostringstream out;
    ViewSession s(out);
    s.load();
    s.runner.runLine("frames 2", 2);
    const vz::Pixels before = s.picture("before.png");
    if (!s.draws()) VZ_NEEDS_RENDERER("the renderer fell back to drawing nothing");
    ASSERT_EQ(before.error, "");
    // Right and down: image rows count down.
    constexpr int dx = 40, dy = 24;
    s.runner.runLine("pan 40 -24", 3);
    const vz::Pixels panned = s.picture("panned.png");
    s.runner.runLine("view reset", 4);
    const vz::Pixels reset = s.picture("reset.png");

    // Shading that depends on the direction of view changes a few levels with the lens shift.
    constexpr int kLevels = 12;
    const int w = kWidth - 2 * dx, h = kHeight - 2 * dy;
    const vz::Pixels middle = vztest::cropImage(before, {dx / 2, dy / 2, w, h});
    const vztest::ImageDiff still =
        vztest::compareImages(middle, vztest::cropImage(panned, {dx / 2, dy / 2, w, h}), kLevels);
    EXPECT_GT(still.fraction(), 0.05) << "the pan moved nothing: " << still.describe();
    const vztest::ImageDiff moved = vztest::compareImages(
        middle, vztest::cropImage(panned, {dx / 2 + dx, dy / 2 + dy, w, h}), kLevels);
    EXPECT_TRUE(moved.within({kLevels, 0.001})) << moved.describe();
    const vztest::ImageDiff back = vztest::compareImages(before, reset, 0);
    EXPECT_TRUE(back.within({0, 0})) << back.describe();
}

// A window session with pans between its drags and typed lines, recorded and replayed: the same
// trace and the same picture, byte for byte.
TEST(ViewRecording, APannedSessionReplaysToTheSameTraceAndPicture) {
    std::ostringstream recorded, original;
    vz::Pixels first;
    bool draws = false;
    {
        vzviewer::SessionRecorder recorder(recorded);
        ViewSession s(original);
        s.runner.setRecorder(&recorder);
        s.load();
        const float windowDt = 1.0f / 30;
        for (int i = 1; i <= 6; ++i) {
            s.runner.panBy({3.25f, -1.5f});
            s.runner.stepFrame(windowDt);
        }
        s.runner.resetView();
        s.runner.panBy({-17, 9.75f});
        s.runner.pointerTo({160, 90}, true);
        s.runner.pointerTo({200, 90});
        s.runner.stepFrame(windowDt);
        s.runner.pointerTo({200, 90}, false);
        s.runner.runLine("pan 1 1", 2);
        s.runner.stepFrame(windowDt);
        first = s.picture("shot.png");
        draws = s.draws();
        s.runner.runLine("dump CameraRig/View1", 3);
    }
    EXPECT_THAT(recorded.str(), HasSubstr("pan 3.25 -1.5\n"));
    EXPECT_THAT(recorded.str(), HasSubstr("view reset\npan -17 9.75\n"));
    EXPECT_THAT(recorded.str(), HasSubstr("pan 1 1\n"));

    std::ostringstream replayed;
    ViewSession replay(replayed);
    std::istringstream script(recorded.str());
    replay.runner.run(script);
    EXPECT_EQ(replay.runner.viewShift(), (vz::Vec2{-16, 10.75f}));
    EXPECT_EQ(replayed.str(), original.str()) << recorded.str();
    if (!draws) VZ_NEEDS_RENDERER("the renderer fell back to drawing nothing");
    const vztest::ImageDiff same =
        vztest::compareImages(first, vztest::loadImage(replay.folder.path() / "shot.png"), 0);
    EXPECT_TRUE(same.within({0, 0})) << same.describe();
}

}  // namespace
